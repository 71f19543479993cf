#pragma once
// Tools for content authors: `wardsim graph NAME` (a storyline as Graphviz dot text) and
// `wardsim check` (every graph, the operations it calls and the documents it asks for).
#include <filesystem>
#include <iosfwd>
#include <string>

namespace wardsim {

// 0 printed; 1 the graph cannot be read (the reasons on `err`).
int PrintGraphDot(const std::string& name, const std::filesystem::path& contentDir, std::ostream& out, std::ostream& err);
// 0 when everything checks; 1 with one "file:line: message" per problem on `out`.
int CheckContent(const std::filesystem::path& contentDir, std::ostream& out);

}  // namespace wardsim
