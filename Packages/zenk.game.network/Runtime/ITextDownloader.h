#pragma once

#include <functional>
#include <string>

namespace zenk::game::network {

class ITextDownloader {
public:
    virtual ~ITextDownloader() = default;
    // The callback receives the text, or an empty text when the download failed.
    virtual void DownloadText(const std::string& url, std::function<void(const std::string&)> onFinished) = 0;
};

}  // namespace zenk::game::network
