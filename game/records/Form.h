#pragma once
// A form request body: fields in the order they were added, sent as
// application/x-www-form-urlencoded (UTF-8, percent-encoded, space as "+").
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace ward {

using FormFields = std::vector<std::pair<std::string, std::string>>;

class Form {
public:
    FormFields fields;

    void AddField(std::string name, std::string value) { fields.emplace_back(std::move(name), std::move(value)); }
    std::string Encode() const;
    static std::string Escape(std::string_view text);
};

}  // namespace ward
