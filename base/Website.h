#pragma once
// The maker's website, fixed when the program is built: the stylesheet's
// comment line, the preview page's link and the website commands use it.

#include <QString>

QString WebsiteAddress();
