#pragma once
// The driver's script language: one command a line, `#` starts a comment, arguments are
// separated by spaces and may be quoted ("Excellent answer!"); a quoted target is the text of
// a visible label, an unquoted one a path. The commands and their meaning are in
// docs/scripts.md. A script is parsed whole before it runs, so a typo stops it at once.
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Engine;
}

namespace wardsim {

class Driver;

class Script {
public:
    struct Arg {
        std::string text;
        bool quoted = false;
    };
    struct Command {
        int line = 0;
        std::string name;
        std::vector<Arg> args;
    };

    // Null and `error` ("file:line: what is wrong") for a malformed script.
    static std::optional<Script> Parse(std::string_view text, std::string file, std::string& error);
    // 0 when every command ran; 1 when an action or an expectation failed (`err` says where).
    // `print` writes to `err`, too, so standard output stays free for the final state.
    int Play(Driver& driver, std::ostream& err) const;
    // Reads, parses and plays a file: 2 when it cannot be read or parsed.
    static int PlayFile(engine::Engine& engine, const std::string& path, float dt, std::ostream& err);

    const std::vector<Command>& commands() const { return commands_; }

private:
    std::string file_;
    std::vector<Command> commands_;
};

}  // namespace wardsim
