/*
 * Decodes the address macro, set at build time, as UTF-8.
 */
#include "base/Website.h"

QString WebsiteAddress()
{
    return QString::fromUtf8(TAVREL_WEBSITE_ADDRESS);
}
