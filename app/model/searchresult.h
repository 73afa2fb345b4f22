#pragma once

// One icon hit of a search or of a set listing.

#include <QString>

namespace app {

struct SearchResult
{
    QString packageName; // the set key, such as "MdiIcons"
    QString icon;        // the icon's name within its set, such as "abTesting"
    QString license;     // the set's licence, such as "MIT"

    bool operator==(const SearchResult &) const = default;
};

} // namespace app
