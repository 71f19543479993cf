/*
 * Backs two commands: PrintGraphDot turns one state graph into DOT text, and CheckContent tests a
 * whole content folder. Both first set up an engine on the folder and register the application's
 * content with it. CheckContent then has one Checker read the panel size, the XML documents and
 * the graphs, and ends with the exercise words. The Checker caches each document, so its faults
 * are printed once although briefs, quizzes and graphs ask for it again, and it counts the
 * problems that decide the exit status.
 */
#include "apps/wardsim/tools/ContentTools.h"

#include <pugixml.hpp>

#include <algorithm>
#include <map>
#include <optional>
#include <ostream>

#include "apps/wardsim/AppContent.h"
#include "apps/wardsim/tools/PointsCheck.h"
#include "apps/wardsim/tools/SpriteCheck.h"
#include "engine/Engine.h"
#include "engine/fsm/GlobalVariables.h"
#include "engine/fsm/GraphLoader.h"
#include "engine/fsm/OperationRegistry.h"
#include "engine/platform/Log.h"
#include "engine/scene/GameObject.h"
#include "game/records/CommonFunction.h"
#include "game/core/Constants.h"
#include "game/core/Enums.h"
#include "game/core/ScenarioBrief.h"
#include "game/core/SceneDocuments.h"
#include "game/quiz/MCQLongControl.h"
#include "game/quiz/QuizRules.h"
#include "game/scenarios/kit/ExerciseContent.h"

namespace wardsim {
namespace {

// Escapes quotes and backslashes, the two characters that would end or alter a DOT string: a"b
// becomes "a\"b".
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
    // Collectors must not be nested: the inner one's destructor turns stderr back on while the
    // outer still lives.
    Collect() {
        engine::Log::SetStderr(false);
        // The sink holds a pointer to this object, so it must stay where it was built until the
        // destructor removes the sink.
        id_ = engine::Log::AddSink([this](engine::LogLevel l, std::string_view line) {
            if (l < engine::LogLevel::Warn) return;
            // Without the level tag: the checker says where and what.
            if (line.starts_with('[') && line.find("] ") != std::string_view::npos) line.remove_prefix(line.find("] ") + 2);
            lines.emplace_back(line);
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

// One-based line of a byte offset, found by counting the newlines before it: offset 5 in
// "ab\ncd\nef" gives 2. A negative offset, pugixml's sign for unknown, gives 0, and one past the
// end counts as the end.
int LineAt(const std::string& text, std::ptrdiff_t offset) {
    if (offset < 0) return 0;
    auto end = text.begin() + std::min<std::ptrdiff_t>(offset, static_cast<std::ptrdiff_t>(text.size()));
    return 1 + static_cast<int>(std::count(text.begin(), end, '\n'));
}

// One scene document, read once: malformed documents are reported once, at their own line.
struct Document {
    std::string file;  // "XML/NS1A_Quiz.xml"
    // Set only when the text parsed and has a root; Load returns null without it.
    std::optional<ward::DocDict> dict;
    std::map<int, int> entryLines;  // id of a quiz or note -> its line
    // Each id once; repeats are left out.
    std::vector<int> ids;           // in document order
    // Tells an absent file, which Load does not report, from a broken one, which it has reported
    // already.
    bool missing = false;
};

// Runs the checks and gathers their results. Call ReadPanelRows before the quiz checks, as they
// measure against longRows.
struct Checker {
    Checker(engine::Engine& e, std::ostream& o) : engine(e), out(o) {}

    engine::Engine& engine;
    std::ostream& out;
    int problems = 0;
    // A std::map keeps its elements in place as others are added, so a Document pointer from Load
    // stays valid during later loads; CheckBrief holds two at once.
    std::map<std::string, Document> documents;  // by resource ("XML/NS1A_Quiz")
    // Printed at the end, and only when the whole run found no problem.
    std::vector<std::string> summaries;
    // The starting value stays when the panel template or its control cannot be found.
    int longRows = ward::QuizRules::kFixedChoices;

    // Counts towards the exit status, which Warn does not.
    void Report(const std::string& where, const std::string& what) {
        out << where << ": " << what << "\n";
        ++problems;
    }
    void Warn(const std::string& where, const std::string& what) { out << where << ": warning: " << what << "\n"; }

    // The MCQLong panel's rows, from its template, so the check follows the panel.
    void ReadPanelRows() {
        Collect quiet;
        engine::GameObject* panel = engine.templates().Instantiate(ward::Constants::ResourcePath::MCQLong);
        auto* control = panel ? panel->GetComponent<ward::MCQLongControl>() : nullptr;
        if (control) longRows = static_cast<int>(control->optionLabel.size());
        if (panel) engine.Destroy(panel);
    }

    // Returns the parsed document, or null when it is absent, malformed or rootless. Failures are
    // cached too, so a later call for the same resource prints nothing.
    Document* Load(const std::string& resource) {
        if (auto it = documents.find(resource); it != documents.end()) return it->second.dict ? &it->second : nullptr;
        Document& d = documents[resource];
        d.file = resource + ".xml";
        auto text = engine.resources().LoadText(resource);
        if (!text) {
            d.missing = true;
            return nullptr;
        }
        Collect quiet;
        ward::DocParseResult parsed = ward::CommonFunction::ParseDocument(*text, d.file);
        if (!parsed.wellFormed) {
            // The file name is already in the place reported, so the text up to the first ": "
            // goes: "a.xml: bad tag" leaves "bad tag".
            auto colon = parsed.error.find(": ");
            Report(d.file + ":" + std::to_string(parsed.line),
                   "not well-formed XML: " + (colon == std::string::npos ? parsed.error : parsed.error.substr(colon + 2)));
            return nullptr;
        }
        if (!parsed.dict) {
            Report(d.file + ":1", "the document has no root element");
            return nullptr;
        }
        d.dict = std::move(parsed.dict);
        // A second parse by pugixml, for the byte offsets the entries' line numbers come from.
        pugi::xml_document doc;
        doc.load_buffer(text->data(), text->size());
        for (pugi::xml_node entry : doc.document_element().children()) {
            std::string name = entry.name();
            const char* key = name == "Quiz" ? "ID" : name == "CaseNote" ? "NoteID" : nullptr;
            if (!key) continue;
            int line = LineAt(*text, entry.offset_debug());
            std::string where = d.file + ":" + std::to_string(line);
            auto id = ward::CommonFunction::ParseInt(entry.child_value(key));
            if (!id) {
                // The reader stops at an entry it cannot number, so none after it can be shown.
                Report(where, name + " \"" + entry.child_value(key) + "\": its " + key +
                                  " is not a whole number; no entry after it can be shown");
                break;
            }
            // emplace leaves an existing entry alone, so at is the first entry with this id. Ids
            // 1, 2, 2 give two entries and one warning.
            if (auto [at, added] = d.entryLines.emplace(*id, line); !added) {
                Warn(where, name + " " + std::to_string(*id) + " repeats the id of line " + std::to_string(at->second) +
                                ", so it is never shown; give it an id of its own");
                continue;
            }
            d.ids.push_back(*id);
        }
        return &d;
    }

    std::string Where(const Document& d, int id) const {
        auto it = d.entryLines.find(id);
        return d.file + ":" + std::to_string(it == d.entryLines.end() ? 1 : it->second);
    }

    // Every quiz of a quiz document, whether or not a graph asks for it: readable, and accepted
    // by its panel.
    int CheckQuizDocument(const std::string& resource) {
        Document* d = Load(resource);
        if (!d) return 0;
        for (int id : d->ids) {
            // A fresh collector for each quiz, so the first line it holds belongs to this one.
            Collect collect;
            auto quiz = ward::SceneDocuments::FindQuiz(*d->dict, id);
            if (!quiz) {
                Report(Where(*d, id), collect.lines.empty() ? "quiz " + std::to_string(id) + " cannot be read" : collect.lines.front());
                continue;
            }
            if (auto why = ward::QuizRules::SetupProblem(*quiz, longRows))
                Report(Where(*d, id), "quiz " + std::to_string(id) + " (" + std::string(ward::ToString(quiz->type)) +
                                          "): " + *why + "; its panel refuses it and the student misses the quiz");
        }
        return static_cast<int>(d->ids.size());
    }

    // A scenario's pre-brief: well formed, and every item it names is in the scenario's quiz
    // document (a quiz by its ID, an exercise's rationale by its Exercise ID).
    void CheckBrief(const std::string& resource, const std::string& scene) {
        Document* d = Load(resource);
        if (!d) return;
        std::vector<std::string> problems;
        auto brief = ward::ScenarioBrief::Read(*d->dict, &problems);
        // Reported before the null test, so the problems come out whether or not a brief was
        // returned.
        for (auto& p : problems) Report(d->file, p);
        if (!brief) return;
        // _Brief sorts before _Quiz, so the quiz document is normally loaded and its faults
        // printed here, and CheckQuizDocument then works from the cache.
        Document* quizzes = Load("XML/" + scene + "_Quiz");
        if (!quizzes) {
            Report(d->file, "the scenario has no readable quiz document XML/" + scene + "_Quiz.xml for its items");
            return;
        }
        for (auto& item : brief->Items()) {
            if (!ward::ScenarioBrief::IsQuizItem(item)) continue;
            int id = *ward::CommonFunction::ParseInt(item);
            if (std::find(quizzes->ids.begin(), quizzes->ids.end(), id) == quizzes->ids.end())
                Report(d->file, "SectionList: quiz " + item + " is not in " + quizzes->file);
        }
        for (auto& e : brief->exercises) {
            // Hides the lookup's own log lines, since the report below says what is wrong.
            Collect quiet;
            if (ward::SceneDocuments::FindExerciseRationale(*quizzes->dict, e.rationale).empty())
                Report(d->file, "Exercise \"" + e.name + "\": no Exercise with ID \"" + e.rationale + "\" and a Rationale in " +
                                    quizzes->file);
        }
        // The other direction, which only warns. Ids are compared as text, so only the plain
        // spelling matches: 7, not 07.
        auto items = brief->Items();
        for (int id : quizzes->ids)
            if (std::find(items.begin(), items.end(), std::to_string(id)) == items.end())
                Warn(d->file, "quiz " + std::to_string(id) + " of " + quizzes->file + " is in no section, so no bar counts it");
    }

    // Checks one call in steps: the argument types, a matching operation, the ranges of literals,
    // then the documents two of the operations need. An undeclared variable or an unknown
    // operation ends the check, since the later steps build on both.
    void CheckCall(const engine::Graph& g, const std::string& scene, int line, const engine::CallAction& call) {
        std::string where = g.file + ":" + std::to_string(line);
        auto* globals = &engine.Service<engine::GlobalVariables>();
        std::vector<engine::ValueType> types;
        std::string signature;
        for (auto& a : call.args) {
            auto t = OperandType(g, globals, a);
            if (!t) {
                Report(where, "<call op=\"" + call.op + "\">: variable \"" + a.name + "\" is declared neither in the graph nor as a global");
                return;
            }
            types.push_back(*t);
            signature += (signature.empty() ? "" : ", ") + std::string(engine::ValueTypeName(*t));
        }
        auto candidates = engine.Service<engine::OperationRegistry>().Candidates(call.component, call.op, types);
        if (candidates.empty()) {
            Report(where, "no operation " + (call.component.empty() ? std::string() : call.component + ".") + call.op +
                              "(" + signature + ") is registered; check the name, the component and the argument types");
            return;
        }
        for (const engine::ArgRange& r : candidates.front()->ranges) {
            const engine::Operand& a = call.args[static_cast<std::size_t>(r.arg)];
            // A variable's value is not known before the graph runs, so only literals are tested.
            if (a.kind != engine::Operand::Kind::Literal) continue;
            int v = a.literal.AsInt();
            if (v < r.min || v > r.max)
                Report(where, call.op + "(" + std::to_string(v) + "): the argument must be " + std::to_string(r.min) +
                                  " to " + std::to_string(r.max));
        }
        // A pre-brief asked for must exist (its contents are checked with the documents).
        if (call.op == "ShowPreBrief") {
            // Load has to run before missing is read, as it fills the entry. A malformed brief
            // gives null too, but was reported when it was loaded.
            std::string resource = ward::ScenarioBrief::ResourcePath(scene);
            if (!Load(resource) && documents[resource].missing)
                Report(where, resource + ".xml is missing: the scenario would start without its pre-brief");
        }
        // Notes asked for by number must exist in the scene's case notes.
        if (call.op == "SetupCaseNote" && call.args.size() == 1 && call.args[0].kind == engine::Operand::Kind::Literal) {
            std::string resource = "XML/" + scene + "_CaseNote";
            Document* d = Load(resource);
            if (!d) {
                if (documents[resource].missing) Report(where, resource + ".xml is missing");
                return;  // a malformed document is reported at its own line
            }
            int id = call.args[0].literal.AsInt();
            Collect collect;
            // An empty result and a note not marked as found both count as failure.
            auto note = ward::SceneDocuments::FindCaseNote(*d->dict, id);
            if (!note || !note->found)
                Report(where, "case note " + std::to_string(id) + " cannot be shown from " + d->file +
                                  (collect.lines.empty() ? std::string(": no entry has this id") : ": " + collect.lines.front()));
        }
    }

    // The quizzes a graph opens exist; the document's quizzes are all shown.
    void CheckQuizIds(const engine::Graph& g, const std::string& scene, const PointsReport& points) {
        // With no quiz opened there is nothing to match, and the document's quizzes are not warned
        // about either.
        if (points.quizzes.empty()) return;
        std::string resource = "XML/" + scene + "_Quiz";
        Document* d = Load(resource);
        if (!d) {
            if (documents[resource].missing)
                Report(g.file + ":" + std::to_string(points.quizzes.begin()->second.front()),
                       "the graph opens quizzes, but " + resource + ".xml is missing");
            return;
        }
        for (auto& [id, lines] : points.quizzes)
            if (!d->entryLines.count(id))
                for (int line : lines)
                    Report(g.file + ":" + std::to_string(line),
                           "quiz " + std::to_string(id) + " cannot be shown from " + d->file + ": no entry has this id");
        for (int id : d->ids)
            if (!points.quizzes.count(id))
                Warn(Where(*d, id), "quiz " + std::to_string(id) + " is never shown by " + g.file);
    }

    void CheckGraph(const std::filesystem::path& file, const std::string& resource) {
        auto text = engine.resources().LoadText(resource);
        if (!text) {
            Report(file.string(), "cannot be read");
            return;
        }
        // Compared at the end, so that problems of earlier graphs do not withhold this graph's
        // summary.
        int before = problems;
        engine::GraphLoader loader(&engine.Service<engine::GlobalVariables>(), &engine.Service<engine::OperationRegistry>());
        auto graph = loader.Parse(*text, resource + file.extension().string());
        // These errors are printed in the loader's own form and so counted here by hand. They
        // count even when a graph is returned.
        for (auto& e : loader.errors()) {
            out << e.ToString() << "\n";
            ++problems;
        }
        if (!graph) return;
        // The file stem names the scene, and so the documents its calls are checked against: NS1A
        // looks in XML/NS1A_Quiz.xml.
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
        // -1 stands for no set maximum: the stem is not a scene, or it is Menu.
        int maximum = sceneValue && *sceneValue != ward::Enums::Scene::Menu ? ward::Constants::Score::MaxScore(*sceneValue) : -1;
        PointsReport points = CheckOfferedPoints(*graph, maximum, engine.Service<engine::OperationRegistry>(),
                                                 &engine.Service<engine::GlobalVariables>());
        for (auto& p : points.problems) Report(graph->file + ":" + std::to_string(p.line), p.message);
        for (auto& w : points.warnings) Warn(graph->file + ":" + std::to_string(w.line), w.message);
        CheckQuizIds(*graph, scene, points);
        // Warnings do not withhold the summary; a problem found during this graph does.
        if (maximum >= 0 && problems == before && points.offered)
            summaries.push_back(scene + ": maximum " + std::to_string(maximum) + ", offered on every path; " +
                                std::to_string(points.quizzes.size()) + (points.quizzes.size() == 1 ? " quiz, " : " quizzes, ") +
                                std::to_string(points.exercises) + (points.exercises == 1 ? " exercise" : " exercises"));
    }
};

}  // namespace

// Returns 0 once the graph is printed, or 1 with the reason on err when it cannot be found or
// parsed.
int PrintGraphDot(const std::string& name, const std::filesystem::path& contentDir, std::ostream& out, std::ostream& err) {
    engine::Engine engine;
    engine.resources().SetRoot(contentDir);
    RegisterAppContent(engine);
    // "Menu" becomes "graphs/Menu"; a name with a slash is used as it is.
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
        // The initial state gets the thick border even if it is final, since the double circle is
        // tried only after it.
        if (static_cast<int>(i) == g->initial) out << " [penwidth=2]";
        else if (s.final) out << " [shape=doublecircle]";
        out << ";\n";
    }
    auto edge = [&](const std::string& from, const engine::Transition& t) {
        // Event "Next" with condition "x > 1" reads Next [x > 1]; a condition alone reads [x > 1],
        // and with neither the edge has no label.
        std::string label = t.event.empty() ? "" : t.event;
        if (t.cond) label += (label.empty() ? "[" : " [") + t.cond->text + "]";
        // A negative target is drawn as a loop back to where the edge starts.
        std::string to = t.target >= 0 ? g->states[static_cast<std::size_t>(t.target)].id : from;
        out << "  " << Quote(from) << " -> " << Quote(to);
        if (!label.empty()) out << " [label=" << Quote(label) << "]";
        out << ";\n";
    };
    for (const auto& s : g->states)
        for (const auto& t : s.transitions) edge(s.id, t);
    if (!g->anyState.empty()) {
        // Spelt exactly as Quote would write it, so the edges below attach to this node and do not
        // create a second one.
        out << "  \"(any state)\" [shape=plaintext];\n";
        for (const auto& t : g->anyState) edge("(any state)", t);
    }
    out << "}\n";
    return 0;
}

// Returns 1 if any problem was counted, else 0; warnings alone leave it at 0.
int CheckContent(const std::filesystem::path& contentDir, std::ostream& out) {
    engine::Engine engine;
    engine.resources().SetRoot(contentDir);
    RegisterAppContent(engine);
    Checker checker(engine, out);
    checker.ReadPanelRows();
    std::error_code ec;
    // The documents first, so a malformed one is reported at its own line before any graph asks.
    std::vector<std::filesystem::path> docs;
    for (auto& entry : std::filesystem::directory_iterator(contentDir / "XML", ec))
        if (entry.path().extension() == ".xml") docs.push_back(entry.path());
    // Directory order is unspecified; sorting gives the same report order on each run.
    std::sort(docs.begin(), docs.end());
    for (auto& doc : docs) {
        std::string stem = doc.stem().string();
        // The length test demands a scene name before the suffix: NS1A_Brief gives NS1A, while a
        // bare _Brief is only loaded.
        if (stem.size() > 6 && stem.ends_with("_Brief")) {
            checker.CheckBrief("XML/" + stem, stem.substr(0, stem.size() - 6));
        } else if (stem.size() > 5 && stem.ends_with("_Quiz")) {
            checker.CheckQuizDocument("XML/" + stem);
            // The pictures every quiz names, whether or not a graph asks for the quiz.
            for (auto& p : CheckDocumentSprites(engine.resources(), stem.substr(0, stem.size() - 5), "XML/" + doc.filename().string()))
                checker.Report(p.where, p.message);
        } else {
            // Other documents have no further checks here, but loading them reports broken XML and
            // bad or repeated ids.
            checker.Load("XML/" + stem);
        }
    }
    std::vector<std::filesystem::path> graphs;
    for (auto& entry : std::filesystem::directory_iterator(contentDir / "graphs", ec)) {
        auto ext = entry.path().extension();
        if ((ext == ".xml" || ext == ".scxml") && entry.path().stem() != "globals") graphs.push_back(entry.path());
    }
    // With an error_code the iterator does not throw on a folder it cannot open and the loop runs
    // empty, so the failure is reported here.
    if (ec) checker.Report((contentDir / "graphs").string(), "cannot be listed: " + ec.message());
    std::sort(graphs.begin(), graphs.end());
    for (auto& g : graphs) checker.CheckGraph(g, "graphs/" + g.stem().string());
    // Each scenario's exercise words and numbers, against the fields its scene reads.
    for (const auto& [scenario, fields] : engine.Service<ward::ExerciseSchemas>().byScenario) {
        ward::ExerciseContent words(engine.resources(), scenario);
        for (const std::string& p : words.Problems(fields)) checker.Report(words.source(), p);
    }
    if (checker.problems) return 1;
    for (auto& line : checker.summaries) out << line << "\n";
    return 0;
}

}  // namespace wardsim
