#include "base/Website.h"

QString WebsiteAddress()
{
    // Made once: every stylesheet variant names it.
    static const QString address = QString::fromUtf8(TAVREL_WEBSITE_ADDRESS);
    return address;
}
