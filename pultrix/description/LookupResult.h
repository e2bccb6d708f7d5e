#pragma once
// The outcome of a lookup in a description file: a value, no value (the section, the key or the
// field is not there), or a file that could not be read (its reader has then shown the message
// and, where it applies, reset the channel). The old texts of the outcomes, " " and "", are made
// only where a text is needed.

#include <string>

namespace pultrix {

class LookupResult {
  public:
    enum class Status { Value, Missing, Unreadable };

    static LookupResult Found(std::string text) {
        // An empty field reads as " ", which the files' readers take as no value.
        if (text.empty() || (text.size() == 1 && text.front() == ' '))
            return LookupResult(Status::Missing, {});
        return LookupResult(Status::Value, std::move(text));
    }
    static LookupResult Missing() { return LookupResult(Status::Missing, {}); }
    static LookupResult Unreadable() { return LookupResult(Status::Unreadable, {}); }

    Status status() const { return status_; }
    bool HasValue() const { return status_ == Status::Value; }
    bool IsMissing() const { return status_ == Status::Missing; }
    bool IsUnreadable() const { return status_ == Status::Unreadable; }
    // The value; empty unless HasValue().
    const std::string& Value() const { return value_; }
    // The old text: the value, " " for no value, "" for an unreadable file.
    std::string Text() const {
        switch (status_) {
            case Status::Value:
                return value_;
            case Status::Missing:
                return " ";
            default:
                return {};
        }
    }

  private:
    LookupResult(Status status, std::string value) : status_(status), value_(std::move(value)) {}
    Status status_;
    std::string value_;
};

}  // namespace pultrix
