#pragma once
// The dictionary model of a converted document: a value is a text, a dictionary (keys in
// document order) or a list (an element name repeated among siblings, in document order).
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace ward {

class DocValue;

class DocDict {
public:
    using Entry = std::pair<std::string, DocValue>;

    const DocValue* Find(std::string_view key) const;
    DocValue* Find(std::string_view key);
    bool Contains(std::string_view key) const { return Find(key) != nullptr; }
    // Appends; the caller keeps keys unique.
    DocValue& Add(std::string key, DocValue value);
    const std::vector<Entry>& Entries() const { return entries_; }
    std::size_t Size() const;
    bool Empty() const;

private:
    std::vector<Entry> entries_;
};

using DocList = std::vector<DocValue>;

class DocValue {
public:
    DocValue() : v_(std::string()) {}
    DocValue(std::string text) : v_(std::move(text)) {}
    DocValue(const char* text) : v_(std::string(text)) {}
    DocValue(DocDict dict) : v_(std::move(dict)) {}
    DocValue(DocList list) : v_(std::move(list)) {}

    bool IsText() const { return std::holds_alternative<std::string>(v_); }
    bool IsDict() const { return std::holds_alternative<DocDict>(v_); }
    bool IsList() const { return std::holds_alternative<DocList>(v_); }
    const std::string* Text() const { return std::get_if<std::string>(&v_); }
    const DocDict* Dict() const { return std::get_if<DocDict>(&v_); }
    const DocList* List() const { return std::get_if<DocList>(&v_); }
    DocList* List() { return std::get_if<DocList>(&v_); }
    // "text", "dictionary" or "list", for error messages.
    const char* KindName() const;

private:
    std::variant<std::string, DocDict, DocList> v_;
};

inline std::size_t DocDict::Size() const { return entries_.size(); }
inline bool DocDict::Empty() const { return entries_.empty(); }

// Texts as strings, dictionaries as objects (keys in document order), lists as arrays.
nlohmann::ordered_json ToJson(const DocValue& value);
nlohmann::ordered_json ToJson(const DocDict& dict);

}  // namespace ward
