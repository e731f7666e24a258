#pragma once
// A text label. Headless there is no font, so text size is never measured;
// the backend lays the string out in the element's rect.
//
// `text` reads and assigns like a string; assigning a different string marks
// the label changed (Component::MarkChanged), so whoever shows the screen's
// texts learns of it without comparing them every frame.
#include <string>
#include <string_view>

#include "engine/ui/graphic.h"
#include "engine/ui/ui_types.h"

namespace fc {

// The string of a label, which tells its owner when it changes.
class LabelString {
public:
    explicit LabelString(const Component& owner) : owner_(owner) {}
    LabelString(const LabelString&) = delete;
    LabelString& operator=(const LabelString& other) { return *this = other.value_; }

    LabelString& operator=(std::string s) {
        if (s != value_) {
            value_ = std::move(s);
            owner_.MarkChanged();
        }
        return *this;
    }
    LabelString& operator=(const char* s) { return *this = std::string(s); }
    LabelString& operator=(std::string_view s) { return *this = std::string(s); }
    LabelString& operator+=(std::string_view s) { return *this = value_ + std::string(s); }

    void clear() { *this = std::string(); }

    operator const std::string&() const { return value_; }  // NOLINT: reads as the string
    operator std::string_view() const { return value_; }    // NOLINT
    const std::string& str() const { return value_; }
    const char* c_str() const { return value_.c_str(); }
    bool empty() const { return value_.empty(); }
    std::size_t size() const { return value_.size(); }
    std::size_t find(std::string_view s, std::size_t pos = 0) const { return value_.find(s, pos); }
    friend bool operator==(const LabelString& a, std::string_view b) { return a.value_ == b; }

private:
    const Component& owner_;
    std::string value_;
};

class Text : public Graphic {
public:
    LabelString text{*this};
    int fontSize = 14;
    FontStyle fontStyle = FontStyle::Normal;
    TextAnchor alignment = TextAnchor::UpperLeft;
    float lineSpacing = 1.0f;
    bool resizeTextForBestFit = false;  // the backend shrinks or grows the font to fill the rect
    int resizeTextMinSize = 10;
    int resizeTextMaxSize = 40;
    bool supportRichText = true;
};

}  // namespace fc
