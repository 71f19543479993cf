// Document reader: XML text in, dictionary out, then every lookup a scene does on it.
#include <cstddef>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string_view>

#include "engine/platform/Log.h"
#include "game/records/CommonFunction.h"
#include "game/core/SceneDocuments.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The initialiser of a static runs once per process, so logging to stderr goes quiet before
    // the first parse and later inputs skip the call.
    static bool quiet = (engine::Log::SetStderr(false), true);
    (void)quiet;
    std::string_view xml(reinterpret_cast<const char*>(data), size);
    ward::DocParseResult r = ward::CommonFunction::ParseDocument(xml, "fuzz");
    if (r.dict) {
        // Input bytes need not be valid UTF-8, on which dump throws by default; the replace
        // handler substitutes them and keeps going.
        ward::ToJson(*r.dict).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
        for (int id : {0, 1, 2, 7, -1}) {
            ward::SceneDocuments::FindQuiz(*r.dict, id);
            ward::SceneDocuments::FindCaseNote(*r.dict, id);
        }
    }
    return 0;
}
