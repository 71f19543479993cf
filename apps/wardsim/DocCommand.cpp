/*
 * Reads a file whole, parses it as a document and prints the resulting dictionary as JSON, or null
 * when well-formed XML yields no dictionary.
 */
#include "apps/wardsim/DocCommand.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <ostream>
#include <sstream>

#include "engine/platform/Log.h"
#include "game/records/CommonFunction.h"

namespace wardsim {

int PrintDocument(const std::string& file, std::ostream& out, std::ostream& err) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        err << file << ": cannot be read\n";
        return 1;
    }
    std::stringstream ss;
    ss << in.rdbuf();
    engine::Log::SetStderr(false);  // the message below says it once, for people
    ward::DocParseResult r = ward::CommonFunction::ParseDocument(ss.str(), file);
    engine::Log::SetStderr(true);
    if (!r.wellFormed) {
        err << file << ": not well-formed XML at " << r.error << "\n";
        return 1;
    }
    // An indent of -1 keeps the dump on one line, and the replace handler substitutes invalid
    // UTF-8 where the default one would throw.
    out << (r.dict ? ward::ToJson(*r.dict).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) : std::string("null")) << "\n";
    return 0;
}

}  // namespace wardsim
