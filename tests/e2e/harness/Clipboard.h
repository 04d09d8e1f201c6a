#pragma once

#include "Wait.h"
#include "XConnection.h"

#include <filesystem>
#include <optional>
#include <string>

namespace e2e {

// The CLIPBOARD selection as UTF-8 text, read and set through xclip, since
// serving a selection needs an event loop that the test process does not run.
class Clipboard {
public:
    // `scratch` is a folder for xclip's input and output files.
    Clipboard(XConnection &connection, std::filesystem::path scratch);

    bool hasOwner();
    // nullopt when nobody owns the clipboard, the owner offers no text, or it
    // does not answer within `timeout`.
    std::optional<std::string> text(std::chrono::milliseconds timeout = 3s);
    // Returns once the clipboard gives back `text`; throws Timeout otherwise.
    // The owner is a background xclip that ends with the X server or when
    // another client takes the clipboard.
    void setText(const std::string &text, std::chrono::milliseconds timeout = 3s);

private:
    XConnection &m_x;
    std::filesystem::path m_scratch;
    int m_calls = 0;
};

} // namespace e2e
