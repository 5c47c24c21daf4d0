// The page's files (web/), compiled into win so that it serves them from anywhere.
#pragma once

#include <string_view>

namespace session {

struct WebAsset {
    std::string_view path;  // relative to web/: "index.html", "js/desktop.js"
    std::string_view contentType;
    std::string_view body;
};

// The file at a path relative to web/, or null.
const WebAsset* FindWebAsset(std::string_view path);

}  // namespace session
