/*
 * Turns the text of a script into a list of commands and plays them through a Driver. Parse splits
 * each line into arguments, finds the command in a table, and checks the argument count and then
 * the numbers and names; Play relies on this when it converts the same text again without testing
 * the outcome. Play stops at the first command that fails and reports it with file and line. The
 * result is 0 when the script ran through, 1 when a command failed and 2 when the script could not
 * be read or parsed.
 */
#include "apps/wardsim/driver/Script.h"

#include <charconv>
#include <fstream>
#include <map>
#include <ostream>
#include <sstream>

#include "apps/wardsim/driver/Driver.h"
#include "engine/Engine.h"
#include "engine/fsm/Value.h"
#include "engine/scene/GameObject.h"

namespace wardsim {
namespace {

constexpr int kDefaultWaitFrames = 600;  // ten seconds at 60 frames a second

// The accepted argument count, both ends inclusive, and the usage text shown when the count is
// wrong.
struct Spec {
    int minArgs, maxArgs;
    const char* usage;
};

// A new command needs an entry here, a branch in Play and, if it takes numbers or fixed names, a
// test in Check. Without the branch it would parse and then do nothing.
const std::map<std::string, Spec, std::less<>>& Specs() {
    static const std::map<std::string, Spec, std::less<>> specs = {
        {"tap", {1, 1, "tap TARGET"}},
        {"tap-at", {2, 2, "tap-at X Y"}},
        {"type", {2, 2, "type TARGET TEXT"}},
        {"key", {1, 1, "key enter|escape|backspace|delete|tab|left|right|up|down|home|end|select-all"}},
        {"scroll", {2, 2, "scroll TARGET NOTCHES"}},
        {"text", {1, 1, "text TEXT"}},
        {"drag", {2, 3, "drag ITEM SURFACE [FRAMES]"}},
        {"tap3d", {1, 1, "tap3d NAME"}},
        {"gesture", {2, 1000, "gesture X,Y@SECONDS X,Y@SECONDS ..."}},
        {"back", {0, 0, "back"}},
        {"frames", {1, 1, "frames N"}},
        {"wait", {1, 1, "wait SECONDS"}},
        {"wait-visible", {1, 2, "wait-visible TARGET [FRAMES|SECONDSs]"}},
        {"wait-hidden", {1, 2, "wait-hidden TARGET [FRAMES|SECONDSs]"}},
        {"wait-text", {2, 3, "wait-text TARGET TEXT [FRAMES|SECONDSs]"}},
        {"print", {1, 1, "print TARGET"}},
        {"expect-text", {2, 2, "expect-text TARGET TEXT"}},
        {"expect-visible", {1, 1, "expect-visible TARGET"}},
        {"expect-hidden", {1, 1, "expect-hidden TARGET"}},
        {"expect-var", {2, 2, "expect-var NAME VALUE"}},
        {"load", {1, 1, "load SCENE"}},
        {"call", {2, 100, "call OBJECT OPERATION [ARG ...]"}},
    };
    return specs;
}

// Check looks the name up here before play, which is why Play can dereference its own find without
// a test.
const std::map<std::string, engine::Key, std::less<>>& Keys() {
    using engine::Key;
    static const std::map<std::string, Key, std::less<>> keys = {
        {"enter", Key::Enter}, {"escape", Key::Escape}, {"backspace", Key::Backspace}, {"delete", Key::Delete},
        {"tab", Key::Tab},     {"left", Key::Left},     {"right", Key::Right},         {"up", Key::Up},
        {"down", Key::Down},   {"home", Key::Home},     {"end", Key::End},           {"select-all", Key::SelectAll},
    };
    return keys;
}

// The whole text has to be a number: "12" passes, while "12px", an empty text and "+5" are
// refused, as from_chars takes no plus sign. A false result can still have changed `out`: "12px"
// leaves 12 in it.
bool ToInt(std::string_view s, int& out) {
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && p == s.data() + s.size();
}

bool ToFloat(std::string_view s, float& out) {
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && p == s.data() + s.size();
}

// A wait's limit: "600" frames, or "20s" seconds of real time (for what the partner's device does).
bool ToLimit(std::string_view s, Driver::Limit& out) {
    // The size test sends a lone "s" on to the frame count, where it is refused.
    if (s.size() > 1 && s.back() == 's') {
        float seconds = 0;
        // Written as !(seconds > 0) so that nan, which from_chars accepts, is refused along with 0
        // and negative values.
        if (!ToFloat(s.substr(0, s.size() - 1), seconds) || !(seconds > 0) || seconds > 3600) return false;
        out = Driver::Limit::RealSeconds(seconds);
        return true;
    }
    int n = 0;
    if (!ToInt(s, n) || n < 0) return false;
    out = Driver::Limit(n);
    return true;
}

// "X,Y@T" in screen pixels and seconds.
bool ToPoint(std::string_view s, Driver::GesturePoint& out) {
    std::size_t comma = s.find(','), at = s.find('@');
    if (comma == std::string_view::npos || at == std::string_view::npos || at < comma) return false;
    return ToFloat(s.substr(0, comma), out.screen.x) && ToFloat(s.substr(comma + 1, at - comma - 1), out.screen.y) &&
           ToFloat(s.substr(at + 1), out.time) && out.time >= 0;
}

// Splits a line into arguments; false and `error` on an unclosed quote or a bad escape.
bool Tokenize(std::string_view line, std::vector<Script::Arg>& out, std::string& error) {
    std::size_t i = 0;
    while (i < line.size()) {
        if (line[i] == ' ' || line[i] == '\t' || line[i] == '\r') {
            ++i;
            continue;
        }
        // A # starts a comment only where an argument would begin; inside quotes or within a word,
        // as in Item#2, it is ordinary text.
        if (line[i] == '#') break;
        Script::Arg a;
        if (line[i] == '"') {
            // Remembered because a quoted target is later read as label text and a bare one as a
            // path. An empty pair of quotes still yields an argument.
            a.quoted = true;
            ++i;
            bool closed = false;
            while (i < line.size()) {
                char c = line[i++];
                if (c == '"') {
                    closed = true;
                    break;
                }
                if (c == '\\') {
                    // A backslash at the very end of the line leaves closed false, so it is
                    // reported as an unclosed quote.
                    if (i >= line.size()) break;
                    char n = line[i++];
                    if (n == 'n') a.text += '\n';
                    else if (n == '"' || n == '\\') a.text += n;
                    else {
                        error = std::string("unknown escape \\") + n + " (use \\\", \\\\ or \\n)";
                        return false;
                    }
                    continue;
                }
                a.text += c;
            }
            if (!closed) {
                error = "a quoted text is not closed (expected a closing \")";
                return false;
            }
        } else {
            while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') a.text += line[i++];
        }
        // No blank is needed after a closing quote, so "a"b gives two arguments; a quote within a
        // bare word, as in a"b, stays a plain character.
        out.push_back(std::move(a));
    }
    return true;
}

// A call's argument as a graph would write it: quoted text, true/false, a whole number, a number.
engine::Value CallArgument(const Script::Arg& a) {
    // A quoted "5" reaches the operation as a string, a bare 5 as an int and 5.0 as a float; other
    // bare words become strings. The whole-number test has to come before the float test, which
    // would accept 5 as well.
    if (a.quoted) return engine::Value(a.text);
    if (a.text == "true" || a.text == "false") return engine::Value(a.text == "true");
    int n = 0;
    if (ToInt(a.text, n)) return engine::Value(n);
    float f = 0;
    if (ToFloat(a.text, f)) return engine::Value(f);
    return engine::Value(a.text);
}

// Checks the numbers and names a command needs, so a script fails before it starts.
std::string Check(const Script::Command& c) {
    auto arg = [&](std::size_t i) -> const std::string& { return c.args[i].text; };
    int n = 0;
    float f = 0;
    if (c.name == "tap-at" && (!ToFloat(arg(0), f) || !ToFloat(arg(1), f))) return "X and Y must be numbers (screen pixels)";
    if (c.name == "key" && !Keys().count(arg(0))) return "unknown key \"" + arg(0) + "\"";
    if (c.name == "scroll" && !ToFloat(arg(1), f)) return "NOTCHES must be a number (positive: away from the user)";
    if (c.name == "frames" && (!ToInt(arg(0), n) || n < 0)) return "N must be a whole number of frames, 0 or more";
    if (c.name == "wait" && (!ToFloat(arg(0), f) || f < 0)) return "SECONDS must be a number, 0 or more";
    if (c.name == "gesture") {
        Driver::GesturePoint p;
        for (auto& a : c.args)
            if (!ToPoint(a.text, p)) return "\"" + a.text + "\" is not a point X,Y@SECONDS";
    }
    if (c.name == "drag" && c.args.size() > 2 && (!ToInt(arg(2), n) || n < 0)) return "FRAMES must be a whole number, 0 or more";
    // The limit is the third argument of wait-text and the second of the two visibility waits. One
    // left out is not checked here, and Play then uses the default.
    std::size_t limitAt = c.name == "wait-text" ? 2 : (c.name == "wait-visible" || c.name == "wait-hidden") ? 1 : 99;
    Driver::Limit limit;
    if (c.args.size() > limitAt && !ToLimit(arg(limitAt), limit))
        return "the limit must be a whole number of frames (0 or more) or real seconds such as 20s (at most 3600s)";
    return {};
}

// Gives strings without quotes and objects as their path, or null when none is held, so expect-var
// can compare the result with the argument's text.
std::string Shown(const engine::Value& v) {
    if (v.type() == engine::ValueType::String) return v.AsString();
    if (v.type() == engine::ValueType::Object) return v.AsObject() ? v.AsObject()->Path() : "null";
    return v.ToString();
}

}  // namespace

// The first error ends the parse and nothing is returned, so a script with a bad last line does
// not run its first ones.
std::optional<Script> Script::Parse(std::string_view text, std::string file, std::string& error) {
    Script s;
    s.file_ = std::move(file);
    int lineNo = 0;
    std::size_t start = 0;
    // The end is included so that a text ending in a newline, or an empty text, goes through one
    // last empty line, which yields no command; the npos test then leaves the loop.
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        std::string_view line = text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
        // Blank and comment lines count too, so the number matches the line in the file.
        ++lineNo;
        std::vector<Arg> tokens;
        std::string why;
        if (!Tokenize(line, tokens, why)) {
            error = s.file_ + ":" + std::to_string(lineNo) + ": " + why;
            return std::nullopt;
        }
        if (!tokens.empty()) {
            Command c{lineNo, tokens.front().text, {tokens.begin() + 1, tokens.end()}};
            auto spec = Specs().find(c.name);
            // A quoted first word is refused even when it spells a known command.
            if (spec == Specs().end() || tokens.front().quoted) {
                error = s.file_ + ":" + std::to_string(lineNo) + ": unknown command \"" + c.name + "\" (see docs/scripts.md)";
                return std::nullopt;
            }
            int count = static_cast<int>(c.args.size());
            if (count < spec->second.minArgs || count > spec->second.maxArgs) {
                error = s.file_ + ":" + std::to_string(lineNo) + ": expected " + spec->second.usage;
                return std::nullopt;
            }
            if (std::string bad = Check(c); !bad.empty()) {
                error = s.file_ + ":" + std::to_string(lineNo) + ": " + c.name + ": " + bad;
                return std::nullopt;
            }
            s.commands_.push_back(std::move(c));
        }
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    return s;
}

// Commands share the driver and its engine, so each starts from the state the one before left. r
// begins as ok, and commands that report no outcome, such as back and frames, leave it so.
int Script::Play(Driver& d, std::ostream& err) const {
    for (const Command& c : commands_) {
        auto arg = [&](std::size_t i) -> const std::string& { return c.args[i].text; };
        auto quoted = [&](std::size_t i) { return c.args[i].quoted; };
        auto framesArg = [&](std::size_t i) {
            int n = kDefaultWaitFrames;
            if (c.args.size() > i) ToInt(arg(i), n);
            return n;
        };
        auto limitArg = [&](std::size_t i) {
            Driver::Limit l(kDefaultWaitFrames);
            if (c.args.size() > i) ToLimit(arg(i), l);
            return l;
        };
        // Puts the quotes back, so that a message tells label text from a path.
        auto target = [&](std::size_t i) { return quoted(i) ? "\"" + arg(i) + "\"" : arg(i); };
        Driver::Result r;
        if (c.name == "tap") r = d.Tap(arg(0), quoted(0));
        else if (c.name == "tap-at") {
            float x = 0, y = 0;
            ToFloat(arg(0), x);
            ToFloat(arg(1), y);
            r = d.TapAt({x, y});
        } else if (c.name == "type") r = d.Type(arg(0), quoted(0), arg(1));
        else if (c.name == "key") r = d.Key(Keys().find(arg(0))->second);
        else if (c.name == "text") r = d.TypeFocused(arg(0));
        else if (c.name == "scroll") {
            float n = 0;
            ToFloat(arg(1), n);
            r = d.Scroll(arg(0), quoted(0), n);
        }
        else if (c.name == "drag") r = d.Drag(arg(0), quoted(0), arg(1), quoted(1), c.args.size() > 2 ? framesArg(2) : 10);
        else if (c.name == "tap3d") r = d.Tap3D(arg(0));
        else if (c.name == "gesture") {
            std::vector<Driver::GesturePoint> points;
            for (auto& a : c.args) {
                Driver::GesturePoint p;
                ToPoint(a.text, p);
                points.push_back(p);
            }
            r = d.Gesture(points);
        } else if (c.name == "back") d.Back();
        else if (c.name == "frames") {
            int n = 0;
            ToInt(arg(0), n);
            d.Frames(n);
        } else if (c.name == "wait") {
            float s = 0;
            ToFloat(arg(0), s);
            d.Seconds(s);
        } else if (c.name == "wait-visible") r = d.WaitVisible(arg(0), quoted(0), limitArg(1), true);
        else if (c.name == "wait-hidden") r = d.WaitVisible(arg(0), quoted(0), limitArg(1), false);
        else if (c.name == "wait-text") r = d.WaitText(arg(0), quoted(0), arg(1), limitArg(2));
        else if (c.name == "print") {
            // print writes its line to the same stream as failures, but the script goes on.
            auto text = d.ReadLabel(arg(0), quoted(0));
            if (!text) r = Driver::Result::Fail(target(0) + " has no label");
            else err << file_ << ":" << c.line << ": " << target(0) << ": " << *text << "\n";
        } else if (c.name == "expect-text") {
            // Reads once without running a frame; wait-text is the command for a text that is
            // still to come.
            auto text = d.ReadLabel(arg(0), quoted(0));
            if (!text) r = Driver::Result::Fail(target(0) + " has no label");
            else if (*text != arg(1)) r = Driver::Result::Fail(target(0) + " shows \"" + *text + "\", expected \"" + arg(1) + "\"");
        } else if (c.name == "expect-visible" || c.name == "expect-hidden") {
            bool want = c.name == "expect-visible";
            // A target that is not found gives null, which IsVisible takes as not visible, so
            // expect-hidden also passes for an object that does not exist.
            engine::GameObject* g = d.Find(arg(0), quoted(0));
            if (d.IsVisible(g) != want) r = Driver::Result::Fail(target(0) + (want ? " is not visible" : " is visible"));
        } else if (c.name == "expect-var") {
            auto v = d.Variable(arg(0));
            if (!v) r = Driver::Result::Fail("no state-machine variable " + arg(0));
            else if (v->type() == engine::ValueType::Object || v->type() == engine::ValueType::String) {
                // Compared as text without parsing; for an object variable that holds nothing, the
                // expected text is null.
                if (Shown(*v) != arg(1)) r = Driver::Result::Fail(arg(0) + " is " + Shown(*v) + ", expected " + arg(1));
            } else {
                // The expected text is read as the variable's own type and compared as a value,
                // not by its spelling; text that does not parse as that type fails with the type's
                // name.
                auto want = engine::Value::Parse(v->type(), arg(1));
                if (!want) r = Driver::Result::Fail(arg(0) + " is " + std::string(engine::ValueTypeName(v->type())) + "; \"" + arg(1) + "\" is not one");
                else if (!(*want == *v)) r = Driver::Result::Fail(arg(0) + " is " + Shown(*v) + ", expected " + arg(1));
            }
        } else if (c.name == "call") {
            std::vector<engine::Value> args;
            // The first two arguments name the object and the operation, so the operation's own
            // start at index 2: call door open 5 passes the single int 5.
            for (std::size_t i = 2; i < c.args.size(); ++i) args.push_back(CallArgument(c.args[i]));
            r = d.Call(arg(0), arg(1), args);
        } else if (c.name == "load") {
            // Asked beforehand, so that an unknown scene becomes a failure of this command.
            if (!d.engine().scenes().IsRegistered(arg(0))) r = Driver::Result::Fail("no scene named " + arg(0));
            else {
                d.engine().scenes().LoadScene(arg(0));
                // Gives the load a frame before the next command looks for the scene's objects.
                d.Frames(1);
            }
        }
        if (!r) {
            err << file_ << ":" << c.line << ": " << c.name << ": " << r.error << "\n";
            return 1;
        }
    }
    return 0;
}

int Script::PlayFile(engine::Engine& engine, const std::string& path, float dt, std::ostream& err) {
    // Binary mode keeps carriage returns; Tokenize skips them as blanks, so Windows line ends
    // parse like others.
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        err << path << ": cannot read the script\n";
        return 2;
    }
    std::stringstream text;
    text << in.rdbuf();
    std::string error;
    auto script = Parse(text.str(), path, error);
    if (!script) {
        err << error << "\n";
        return 2;
    }
    // The driver lasts for this script, while the engine belongs to the caller and keeps the state
    // the script leaves.
    Driver driver(engine, dt);
    return script->Play(driver, err);
}

}  // namespace wardsim
