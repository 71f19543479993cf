#pragma once
// Reads graph files (docs/graphs.md) into Graph, and the globals file into declarations.
// A content error names the file, the line, what was expected and how to fix it; a graph with
// any error is not returned, so it never runs half-understood.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/fsm/Graph.h"

namespace engine {

class Engine;
class GlobalVariables;
class OperationRegistry;

struct GraphError {
    std::string file;
    int line = 0;
    std::string message;
    // "graphs/NS1A.xml:12: <message>".
    std::string ToString() const;
};

class GraphLoader {
public:
    // `globals` types the global variables a graph uses; with `registry`, a <call> naming a
    // registered component type is checked against its operations. Both may be null.
    explicit GraphLoader(const GlobalVariables* globals = nullptr, const OperationRegistry* registry = nullptr)
        : globals_(globals), registry_(registry) {}

    // Null when the text has errors (see errors()).
    std::shared_ptr<Graph> Parse(std::string_view text, std::string file);
    // The declarations of a <globals> file; nothing when it has errors.
    std::optional<std::vector<DataItem>> ParseGlobals(std::string_view text, std::string file);
    const std::vector<GraphError>& errors() const { return errors_; }

    // Reads the graph resource `path` ("graphs/NS1A") with the engine's globals and
    // registry; logs every error and returns null when the graph cannot run.
    static std::shared_ptr<Graph> Load(Engine& engine, std::string_view path);

private:
    class Parser;
    const GlobalVariables* globals_;
    const OperationRegistry* registry_;
    std::vector<GraphError> errors_;
};

}  // namespace engine
