// JSON text written straight into a string, without building a tree of values first: the
// screens the web display sends are written many times a second while programs work, and a
// tree of values costs many times the text it makes.
#pragma once

#include <charconv>
#include <concepts>
#include <string>
#include <string_view>
#include <vector>

namespace session {

class JsonText {
public:
    JsonText() = default;
    // Room for about this much text from the start, so that writing it grows the string once.
    explicit JsonText(std::size_t expected) { m_text.reserve(expected); }

    void BeginObject() { Open('{'); }
    void EndObject() { Close('}'); }
    void BeginArray() { Open('['); }
    void EndArray() { Close(']'); }

    // A member's name; the next value written is its value.
    void Key(std::string_view name)
    {
        Separate();
        AppendString(name);
        m_text += ':';
        m_afterKey = true;
    }

    // Text as UTF-8; a byte that is no part of a well-formed sequence shows as U+FFFD.
    void String(std::string_view utf8)
    {
        Separate();
        AppendString(utf8);
    }
    void String(const char* utf8) { String(std::string_view(utf8 ? utf8 : "")); }
    void Bool(bool value)
    {
        Separate();
        m_text += value ? "true" : "false";
    }
    template <std::integral T>
    requires(!std::same_as<T, bool>) void Number(T value)
    {
        Separate();
        char digits[24];
        auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
        m_text.append(digits, end);
    }
    // A value that is JSON text already.
    void Raw(std::string_view json)
    {
        Separate();
        m_text += json;
    }

    // A key and its value at once.
    template <typename T>
    void Member(std::string_view name, const T& value)
    {
        Key(name);
        Put(value);
    }

    const std::string& Text() const { return m_text; }
    std::string Take() { return std::move(m_text); }

private:
    void Put(bool value) { Bool(value); }
    void Put(std::string_view value) { String(value); }
    void Put(const std::string& value) { String(std::string_view(value)); }
    void Put(const char* value) { String(value); }
    template <std::integral T>
    requires(!std::same_as<T, bool>) void Put(T value) { Number(value); }

    void Open(char bracket)
    {
        Separate();
        m_text += bracket;
        m_first.push_back(true);
    }
    void Close(char bracket)
    {
        m_text += bracket;
        m_first.pop_back();
    }
    // The comma before every value of an array or member of an object but the first.
    void Separate()
    {
        if (m_afterKey) {
            m_afterKey = false;
            return;
        }
        if (m_first.empty())
            return;
        if (!m_first.back())
            m_text += ',';
        m_first.back() = false;
    }
    void AppendString(std::string_view utf8);

    std::string m_text;
    std::vector<bool> m_first;
    bool m_afterKey = false;
};

}  // namespace session
