#pragma once
// Two places of a scenario's content that must give the same number or word: a row names what
// is compared, each place's text and the pattern whose first group is the value there. A
// scenario's content test lists its rows in one table.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <fstream>
#include <pugixml.hpp>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace wardtest {

// A content file's path: under WARDSIM_CONTENT_DIR (the build's copy when ctest runs), else content/.
inline std::string ContentPath(const std::string& file) {
    const char* dir = std::getenv("WARDSIM_CONTENT_DIR");
    return std::string(dir ? dir : "content") + "/" + file;
}

// The whole file as text; empty when it cannot be read.
inline std::string ReadContent(const std::string& file) {
    std::ifstream in(ContentPath(file));
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

inline pugi::xml_document LoadContent(const std::string& file) {
    pugi::xml_document doc;
    EXPECT_TRUE(doc.load_file(ContentPath(file).c_str())) << file;
    return doc;
}

inline std::string QuizField(const pugi::xml_document& quizzes, int id, const char* field) {
    return quizzes.select_node(("/Quizzes/Quiz[ID='" + std::to_string(id) + "']/" + field).c_str()).node().text().get();
}

// The text of the option a single-answer quiz marks right.
inline std::string RightOption(const pugi::xml_document& quizzes, int id) {
    pugi::xml_node q = quizzes.select_node(("/Quizzes/Quiz[ID='" + std::to_string(id) + "']").c_str()).node();
    int right = q.child("Answer").text().as_int(), i = 1;
    for (pugi::xml_node o : q.child("OptionList").children("Option"))
        if (i++ == right) return o.child("Name") ? o.child("Name").text().get() : o.text().get();
    return "";
}

inline std::string NoteField(const pugi::xml_document& notes, const char* field, int note = 1) {
    return notes.select_node(("/CaseNotes/CaseNote[NoteID='" + std::to_string(note) + "']/" + field).c_str()).node().text().get();
}

// The storyline's dialog line that contains `marker`.
inline std::string LineWith(const pugi::xml_document& graph, const std::string& marker) {
    for (pugi::xpath_node arg : graph.select_nodes("//call[starts-with(@op, 'ShowDialog_')]/arg[@type='text']")) {
        std::string v = arg.node().attribute("value").value();
        if (v.find(marker) != std::string::npos) return v;
    }
    ADD_FAILURE() << "no dialog line contains \"" << marker << "\"";
    return "";
}

struct Agreement {
    const char* what;
    std::string a;
    const char* patternA;
    std::string b;
    const char* patternB;
};

inline void ExpectAgreements(const std::vector<Agreement>& rows) {
    for (const Agreement& r : rows) {
        std::smatch ma, mb;
        bool foundA = std::regex_search(r.a, ma, std::regex(r.patternA));
        bool foundB = std::regex_search(r.b, mb, std::regex(r.patternB));
        EXPECT_TRUE(foundA) << r.what << ": " << r.patternA << " is not in \"" << r.a << "\"";
        EXPECT_TRUE(foundB) << r.what << ": " << r.patternB << " is not in \"" << r.b << "\"";
        // A word may open a sentence in one place and not in the other.
        auto lower = [](std::string t) {
            for (char& c : t) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            return t;
        };
        if (foundA && foundB) {
            EXPECT_EQ(lower(ma[1].str()), lower(mb[1].str())) << r.what;
        }
    }
}

}  // namespace wardtest
