#include "apps/wardsim/tools/ContentTools.h"

#include <algorithm>
#include <map>
#include <ostream>

#include "apps/wardsim/AppContent.h"
#include "apps/wardsim/tools/PointsCheck.h"
#include "apps/wardsim/tools/SpriteCheck.h"
#include "engine/Engine.h"
#include "engine/fsm/GlobalVariables.h"
#include "engine/fsm/GraphLoader.h"
#include "engine/fsm/OperationRegistry.h"
#include "engine/platform/Log.h"
#include "game/records/CommonFunction.h"
#include "game/core/Constants.h"
#include "game/core/Enums.h"
#include "game/core/SceneDocuments.h"
#include "game/scenarios/kit/ExerciseContent.h"

namespace wardsim {
namespace {

std::string Quote(const std::string& s) {
    std::string out = "\"";
    for (char c : s) {
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    return out + "\"";
}

// Collects log lines at warning level and above while it lives, so checks can report them.
class Collect {
public:
    Collect() {
        engine::Log::SetStderr(false);
        id_ = engine::Log::AddSink([this](engine::LogLevel l, std::string_view line) {
            if (l >= engine::LogLevel::Warn) lines.emplace_back(line);
        });
    }
    ~Collect() {
        engine::Log::RemoveSink(id_);
        engine::Log::SetStderr(true);
    }
    std::vector<std::string> lines;

private:
    int id_;
};

struct Checker {
    engine::Engine& engine;
    std::ostream& out;
    int problems = 0;

    void Report(const std::string& where, const std::string& what) {
        out << where << ": " << what << "\n";
        ++problems;
    }

    // The type of an operand as the graph sees it; nothing when it names an unknown variable.
    std::optional<engine::ValueType> TypeOf(const engine::Graph& g, const engine::Operand& o) {
        switch (o.kind) {
            case engine::Operand::Kind::Literal: return o.literal.type();
            case engine::Operand::Kind::ObjectPath: return engine::ValueType::Object;
            case engine::Operand::Kind::Variable:
                for (auto& d : g.data)
                    if (d.id == o.name) return d.initial.type();
                if (auto v = engine.Service<engine::GlobalVariables>().Find(o.name)) return v->value().type();
                return std::nullopt;
        }
        return std::nullopt;
    }

    void CheckCall(const engine::Graph& g, const std::string& scene, int line, const engine::CallAction& call) {
        std::string where = g.file + ":" + std::to_string(line);
        std::vector<engine::ValueType> types;
        std::string signature;
        for (auto& a : call.args) {
            auto t = TypeOf(g, a);
            if (!t) {
                Report(where, "<call op=\"" + call.op + "\">: variable \"" + a.name + "\" is declared neither in the graph nor as a global");
                return;
            }
            types.push_back(*t);
            signature += (signature.empty() ? "" : ", ") + std::string(engine::ValueTypeName(*t));
        }
        auto& ops = engine.Service<engine::OperationRegistry>();
        bool ok = call.component.empty() ? ops.AnyHas(call.op, types) : ops.Has(call.component, call.op, types);
        if (!ok) {
            Report(where, "no operation " + (call.component.empty() ? std::string() : call.component + ".") + call.op +
                              "(" + signature + ") is registered; check the name, the component and the argument types");
            return;
        }
        // Quizzes and notes asked for by number must exist in the scene's documents.
        bool quiz = call.op == "ShowQuiz_FullFlow" || call.op == "ShowQuiz_NoFlow";
        bool note = call.op == "SetupCaseNote";
        if ((quiz || note) && call.args.size() == 1 && call.args[0].kind == engine::Operand::Kind::Literal &&
            call.args[0].literal.type() == engine::ValueType::Int) {
            std::string doc = "XML/" + scene + (quiz ? "_Quiz" : "_CaseNote");
            int id = call.args[0].literal.AsInt();
            Collect collect;
            auto dict = ward::CommonFunction::XmlToDictionary(engine.resources(), doc);
            if (!dict) {
                Report(where, doc + " is missing or not well-formed" +
                                  (collect.lines.empty() ? std::string() : " (" + collect.lines.front() + ")"));
                return;
            }
            bool found = quiz ? ward::SceneDocuments::FindQuiz(*dict, id).has_value()
                              : ward::SceneDocuments::FindCaseNote(*dict, id).value_or(ward::CaseNoteTexts{}).found;
            if (!found)
                Report(where, (quiz ? "quiz " : "case note ") + std::to_string(id) + " cannot be shown from " + doc +
                                  (collect.lines.empty() ? std::string(": no entry has this id") : ": " + collect.lines.front()));
        }
    }

    void CheckGraph(const std::filesystem::path& file, const std::string& resource) {
        auto text = engine.resources().LoadText(resource);
        if (!text) {
            Report(file.string(), "cannot be read");
            return;
        }
        engine::GraphLoader loader(&engine.Service<engine::GlobalVariables>(), &engine.Service<engine::OperationRegistry>());
        auto graph = loader.Parse(*text, resource + file.extension().string());
        for (auto& e : loader.errors()) {
            out << e.ToString() << "\n";
            ++problems;
        }
        if (!graph) return;
        std::string scene = file.stem().string();
        auto visit = [&](const std::vector<engine::Action>& actions) {
            for (auto& a : actions)
                if (auto* call = std::get_if<engine::CallAction>(&a.body)) CheckCall(*graph, scene, a.line, *call);
        };
        for (auto& s : graph->states) {
            visit(s.onEntry);
            for (auto& t : s.transitions) visit(t.actions);
        }
        for (auto& t : graph->anyState) visit(t.actions);
        // A scenario's graph must offer its maximum on every path; other graphs only the same
        // amount on every path.
        auto sceneValue = ward::TryParseEnum<ward::Enums::Scene>(scene);
        int maximum = sceneValue && *sceneValue != ward::Enums::Scene::Menu ? ward::Constants::Score::MaxScore(*sceneValue) : -1;
        for (auto& p : CheckOfferedPoints(*graph, maximum)) Report(graph->file + ":" + std::to_string(p.line), p.message);
    }
};

}  // namespace

int PrintGraphDot(const std::string& name, const std::filesystem::path& contentDir, std::ostream& out, std::ostream& err) {
    engine::Engine engine;
    engine.resources().SetRoot(contentDir);
    RegisterAppContent(engine);
    std::string resource = name.find('/') == std::string::npos ? "graphs/" + name : name;
    auto text = engine.resources().LoadText(resource);
    if (!text) {
        err << "no graph \"" << resource << "\" under " << contentDir.string() << "\n";
        return 1;
    }
    engine::GraphLoader loader(&engine.Service<engine::GlobalVariables>());
    auto g = loader.Parse(*text, resource);
    if (!g) {
        for (auto& e : loader.errors()) err << e.ToString() << "\n";
        return 1;
    }
    out << "digraph " << Quote(g->name.empty() ? name : g->name) << " {\n  rankdir=TB;\n  node [shape=box, style=rounded];\n";
    for (std::size_t i = 0; i < g->states.size(); ++i) {
        const auto& s = g->states[i];
        out << "  " << Quote(s.id);
        if (static_cast<int>(i) == g->initial) out << " [penwidth=2]";
        else if (s.final) out << " [shape=doublecircle]";
        out << ";\n";
    }
    auto edge = [&](const std::string& from, const engine::Transition& t) {
        std::string label = t.event.empty() ? "" : t.event;
        if (t.cond) label += (label.empty() ? "[" : " [") + t.cond->text + "]";
        std::string to = t.target >= 0 ? g->states[static_cast<std::size_t>(t.target)].id : from;
        out << "  " << Quote(from) << " -> " << Quote(to);
        if (!label.empty()) out << " [label=" << Quote(label) << "]";
        out << ";\n";
    };
    for (const auto& s : g->states)
        for (const auto& t : s.transitions) edge(s.id, t);
    if (!g->anyState.empty()) {
        out << "  \"(any state)\" [shape=plaintext];\n";
        for (const auto& t : g->anyState) edge("(any state)", t);
    }
    out << "}\n";
    return 0;
}

int CheckContent(const std::filesystem::path& contentDir, std::ostream& out) {
    engine::Engine engine;
    engine.resources().SetRoot(contentDir);
    RegisterAppContent(engine);
    Checker checker{engine, out};
    std::error_code ec;
    std::vector<std::filesystem::path> graphs;
    for (auto& entry : std::filesystem::directory_iterator(contentDir / "graphs", ec)) {
        auto ext = entry.path().extension();
        if ((ext == ".xml" || ext == ".scxml") && entry.path().stem() != "globals") graphs.push_back(entry.path());
    }
    if (ec) checker.Report((contentDir / "graphs").string(), "cannot be listed: " + ec.message());
    std::sort(graphs.begin(), graphs.end());
    for (auto& g : graphs) checker.CheckGraph(g, "graphs/" + g.stem().string());
    // The pictures every quiz document names, whether or not a graph asks for the quiz.
    std::vector<std::filesystem::path> quizDocs;
    for (auto& entry : std::filesystem::directory_iterator(contentDir / "XML", ec)) {
        std::string stem = entry.path().stem().string();
        if (entry.path().extension() == ".xml" && stem.size() > 5 && stem.ends_with("_Quiz")) quizDocs.push_back(entry.path());
    }
    std::sort(quizDocs.begin(), quizDocs.end());
    for (auto& doc : quizDocs) {
        std::string stem = doc.stem().string();
        for (auto& p : CheckDocumentSprites(engine.resources(), stem.substr(0, stem.size() - 5), "XML/" + doc.filename().string()))
            checker.Report(p.where, p.message);
    }
    // Each scenario's exercise words and numbers, against the fields its scene reads.
    for (const auto& [scenario, fields] : engine.Service<ward::ExerciseSchemas>().byScenario) {
        ward::ExerciseContent words(engine.resources(), scenario);
        for (const std::string& p : words.Problems(fields)) checker.Report(words.source(), p);
    }
    return checker.problems == 0 ? 0 : 1;
}

}  // namespace wardsim
