// wardsim: the student app. `wardsim run --headless` plays without a window; `wardsim settings`
// shows the settings in force; `doc`, `graph` and `check` are for content authors.
#include <CLI/CLI.hpp>

#include <algorithm>
#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#include "apps/wardsim/DebriefCommand.h"
#include "apps/wardsim/DocCommand.h"
#include "apps/wardsim/RecordsCommand.h"
#include "apps/wardsim/driver/Script.h"
#include "apps/wardsim/driver/UiDump.h"
#include "apps/wardsim/headless/HeadlessRunner.h"
#include "apps/wardsim/tools/ContentTools.h"
#ifdef WARDSIM_HAVE_WINDOW
#include "apps/wardsim/sdl/Window.h"
#endif
#include "engine/scene/Resources.h"
#include "engine/platform/DataDirectory.h"
#include "engine/platform/Log.h"
#include "engine/platform/Settings.h"

// Every subcommand binds its options to locals of main, parsing fills them, and the chain of tests
// at the end runs the one that was chosen. Its result becomes the exit status. A new subcommand
// needs both its declaration before the parse and its test after it.
int main(int argc, char** argv) {
    CLI::App app{"wardsim: nursing ward simulation"};
    // Exactly one subcommand is required, which is why several of them can share a variable such
    // as contentDir or recordsDir.
    app.require_subcommand(1);
    // `wardsim` alone, or with only options (`wardsim --screenshot F --frames N`), plays in a window.
    std::vector<std::string> args(argv + 1, argv + argc);
    // Only the first argument is looked at: `--frames 10` becomes `run --frames 10`, while
    // `settings` stays as it is. The help flags are left alone so that they show the help of the
    // whole app and not that of `run`. A lone "-" is too short to count as an option.
    if (args.empty() || (args[0].size() > 1 && args[0][0] == '-' && args[0] != "-h" && args[0] != "--help"))
        args.insert(args.begin(), "run");
    // CLI11 takes a vector of arguments in reverse order and consumes it from the back, so {run,
    // --frames, 10} has to be passed as {10, --frames, run}.
    std::reverse(args.begin(), args.end());

    wardsim::HeadlessOptions headless;
    bool headlessFlag = false;
    auto* run = app.add_subcommand("run", "play the game");
    run->add_flag("--headless", headlessFlag, "without a window (fixed frame time)");
    run->add_option("--scene", headless.scene, "scene to start in");
    // ExistingFile rejects a missing script during parsing, before an engine or a window is
    // created.
    run->add_option("--script", headless.script, "driver script to play")->check(CLI::ExistingFile);
    run->add_option("--frames", headless.frames, "frames to run (after the script)");
    run->add_option("--dt", headless.dt, "frame time in seconds (default 1/60)");
    run->add_flag("--dump-ui", headless.dumpUi, "print the visible widget tree");
    std::string screenshot;
    bool fullscreen = false;
    run->add_option("--screenshot", screenshot, "window: write the last frame as a PNG and print the state");
    run->add_flag("--fullscreen", fullscreen, "window: start full screen (F11 toggles)");
    std::string windowSize = "1280x720";
    run->add_option("--size", windowSize, "window: size in points, WIDTHxHEIGHT (portrait: 720x1280)");

    auto* settings = app.add_subcommand("settings", "print the settings in force");

    std::string docFile;
    auto* doc = app.add_subcommand("doc", "print how the game reads a scene document, as JSON");
    doc->add_option("FILE", docFile, "an XML document")->required();

    // The default is worked out before parsing, so `--content` only overwrites it when given. The
    // graph, check and debrief commands share this variable.
    std::string contentDir = engine::Resources().Root().string();
    std::string graphName;
    auto* graph = app.add_subcommand("graph", "print a scenario's storyline as Graphviz dot text");
    graph->add_option("NAME", graphName, "the graph, e.g. NS1A")->required();
    graph->add_option("--content", contentDir, "the content folder");
    auto* check = app.add_subcommand("check", "check every graph and the documents it uses");
    check->add_option("--content", contentDir, "the content folder");

    auto* records = app.add_subcommand("records", "the record file: list, add, submit");
    records->require_subcommand(1);
    // Stays empty unless `--data-dir` is given; the choice of the data directory below relies on
    // that. The three record commands and debrief all write to it.
    std::filesystem::path recordsDir;
    std::string recordJson;
    auto* recordsList = records->add_subcommand("list", "print the records as JSON, newest first");
    auto* recordsAdd = records->add_subcommand("add", "add a record given as a JSON object");
    recordsAdd->add_option("JSON_OBJECT", recordJson)->required();
    auto* recordsSubmit = records->add_subcommand("submit", "send the unsubmitted records to the courseware server");
    for (auto* sub : {recordsList, recordsAdd, recordsSubmit})
        sub->add_option("--data-dir", recordsDir, "the data directory (default: the app's)");

    auto* debrief = app.add_subcommand("debrief", "a stored record's debrief, as text or as a PDF");
    int debriefRecord = 0;
    std::string debriefPdf;
    debrief->add_option("--data-dir", recordsDir, "the data directory (default: the app's)");
    debrief->add_option("--record", debriefRecord, "the record, 0 the newest (default 0)");
    debrief->add_option("--pdf", debriefPdf, "write the debrief to this PDF file");
    debrief->add_option("--content", contentDir, "the content folder");

    try {
        app.parse(args);
    } catch (const CLI::ParseError& e) {
        // A request for help also arrives as a ParseError. The exit method prints the help or the
        // error message and returns the matching status, which is 0 for help.
        return app.exit(e);
    }

    // A subcommand converts to true when it was on the command line. These three tools work from a
    // document or the content folder alone, so they return before the data directory is created
    // and the log file opened.
    if (*doc) return wardsim::PrintDocument(docFile, std::cout, std::cerr);
    if (*graph) return wardsim::PrintGraphDot(graphName, contentDir, std::cout, std::cerr);
    if (*check) return wardsim::CheckContent(contentDir, std::cout);

    // A directory given with `--data-dir` counts for records and debrief; run and settings use the
    // default one.
    std::filesystem::path dataDir = (*records || *debrief) && !recordsDir.empty() ? recordsDir : engine::DataDirectory::Default();
    // The log is opened before any of the commands below run, so that their messages reach it. If
    // the directory cannot be prepared, the program goes on without the log file.
    if (engine::DataDirectory::Ensure(dataDir)) engine::Log::OpenFile((dataDir / "logs" / "wardsim.log").string());

    if (*debrief) return wardsim::Debrief(dataDir, contentDir, debriefRecord, debriefPdf, std::cout, std::cerr);
    if (*recordsList) return wardsim::RecordsList(dataDir, std::cout);
    if (*recordsAdd) return wardsim::RecordsAdd(dataDir, recordJson, std::cout, std::cerr);
    if (*recordsSubmit) return wardsim::RecordsSubmit(dataDir, std::cout, std::cerr);
    if (*settings) {
        // Settings are loaded from the data directory chosen above, and invalid UTF-8 in them is
        // replaced so that printing cannot throw.
        std::cout << engine::Settings::Load(dataDir).Describe().dump(2, ' ', false, nlohmann::json::error_handler_t::replace) << "\n";
        return 0;
    }
    if (*run) {
        if (!headlessFlag) {
#ifdef WARDSIM_HAVE_WINDOW
            wardsim::sdl::WindowOptions w;
            w.scene = headless.scene;
            w.script = headless.script;
            w.frames = headless.frames;
            // headless.dt holds 1/60 even when the option is absent, so the count is what tells a
            // chosen step from the default. The window gets 0 when none was chosen.
            w.dt = run->count("--dt") ? headless.dt : 0.0f;
            w.screenshot = screenshot;
            w.dumpUi = headless.dumpUi;
            w.fullscreen = fullscreen;
            // sscanf returns the number of values it read: "1280x720" gives 2 and is accepted,
            // "1280" gives 1 and is refused. Each side must also be at least 64, so "1280x63"
            // fails.
            if (std::sscanf(windowSize.c_str(), "%dx%d", &w.width, &w.height) != 2 || w.width < 64 || w.height < 64) {
                std::cerr << "--size must be WIDTHxHEIGHT, e.g. 1280x720\n";
                return 2;
            }
            // The window code gets the script player as a function, so only main ties it to the
            // Script class.
            w.playScript = [](engine::Engine& e, const std::string& script, float dt, std::ostream& err) {
                return wardsim::Script::PlayFile(e, script, dt, err);
            };
            // The reporter has to be in place before RunWindow, which returns only with the final
            // exit status. It adds the widget tree as "ui" whenever the state is built.
            if (headless.dumpUi)
                wardsim::HeadlessRunner::AddReporter([](engine::Engine& e, nlohmann::json& state) { state["ui"] = wardsim::UiDump::Visible(e); });
            return wardsim::sdl::RunWindow(w, std::cout, std::cerr);
#else
            std::cerr << "this build has no window (SDL2 or OpenGL was missing when it was built); use --headless\n";
            return 2;
#endif
        }
        // Must come before Run, which ends with status 2 if a script is given and no player is
        // set. The lambda picks the script path and frame time out of the options.
        wardsim::HeadlessRunner::SetScriptPlayer([](engine::Engine& e, const wardsim::HeadlessOptions& o, std::ostream& err) {
            return wardsim::Script::PlayFile(e, o.script, o.dt, err);
        });
        // Registered only on request, so without `--dump-ui` the state has no "ui" member and no
        // layout is done for it.
        if (headless.dumpUi)
            wardsim::HeadlessRunner::AddReporter([](engine::Engine& e, nlohmann::json& state) { state["ui"] = wardsim::UiDump::Visible(e); });
        // Run's status is the exit status, so a calling shell script can tell a failed expectation
        // (1) from bad arguments or content (2).
        return wardsim::HeadlessRunner::Run(headless, std::cout, std::cerr);
    }
    return 0;
}
