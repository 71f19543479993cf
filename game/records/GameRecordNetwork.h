#pragma once
// The four courseware requests and how their replies read. Each routine ends by calling its
// `done` exactly once on the main thread. The routines are static: they keep nothing but their
// arguments, so the object that started one may go while it runs.
//
// Nothing is sent (a log line, and the request fails as a lost connection would) when the field
// key is not 16 bytes in UTF-8 or the courseware base URL is not https: the password must never
// travel in the clear.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/time/Routine.h"
#include "game/core/Enums.h"
#include "game/records/Form.h"
#include "game/records/GameRecordInfo.h"
#include "game/records/XmlReply.h"

namespace engine {
class Engine;
class HttpRequest;
}  // namespace engine

namespace ward {

// Accepted: "data" is "ok". Rejected: a reply came but said anything else, or did not read
// (error "Invalid XML attribute" or the parser's message). Failed: no reply (error: the
// platform's description, e.g. the status line).
struct SaveOutcome {
    enum class Kind { Accepted, Rejected, Failed } kind = Kind::Failed;
    std::string error;
    // Our server's id of an accepted record (its reply's "id"), which the record's attempt
    // names; 0 when the reply has none.
    std::int64_t recordId = 0;
    bool accepted() const { return kind == Kind::Accepted; }
};

struct Top10Entry {
    std::string studentName, studTutorialGroup, score;  // decrypted; "keyError" when that failed
};

struct Top10Reply {
    bool failed = true;  // the request failed or the reply did not read
    std::string error;
    XmlReply xml;                  // the document when one came
    std::vector<Top10Entry> entries;  // the children of "user", in rank order
};

struct LoginOutcome {
    bool failed = true;        // no reply: the connection message applies
    std::string errorMessage;  // the server's "Error" text: the sign-in was refused
    bool succeeded = false;    // "FamilyName" present and no "Error"
};

struct PageReply {
    bool failed = true;
    std::string error;
    XmlReply xml;  // empty when the body did not parse
};

class GameRecordNetwork {
public:
    using SaveDone = std::function<void(const SaveOutcome&)>;

    static engine::Routine SendRecord(engine::Engine& engine, GameRecordInfo record, SaveDone done);
    static engine::Routine getTop10Record(engine::Engine& engine, Enums::Scene scene,
                                          std::function<void(const Top10Reply&)> done);
    static engine::Routine Login(engine::Engine& engine, std::string email, std::string password,
                                 std::function<void(const LoginOutcome&)> done);
    static engine::Routine GetVersion(engine::Engine& engine, std::function<void(const PageReply&)> done);

    // The request layer the routines use.
    static std::shared_ptr<engine::HttpRequest> PostForm(engine::Engine& engine, std::string_view page,
                                                         const std::string& action, const FormFields& fields);
    static std::shared_ptr<engine::HttpRequest> GetPage(engine::Engine& engine, std::string_view page);

    // The fields of a save request, in the order the server reads them.
    static FormFields SaveFields(const GameRecordInfo& record);

    // Our own page beside the four: the debrief's attempt behind a record already accepted
    // (docs/courseware.md). A server without the page answers 404, which is no error: the
    // record stands as sent.
    static constexpr std::string_view AttemptPage = "save_attempt.aspx";
    static FormFields AttemptFields(const GameRecordInfo& record, const std::string& attemptJson);
    // The request for the attempt kept with `record` in the data directory's attempt store,
    // naming the server's `recordId` when the save reply gave one; null when there is none (an
    // earlier install's record).
    static std::shared_ptr<engine::HttpRequest> SendAttempt(engine::Engine& engine, const GameRecordInfo& record,
                                                            const std::string& dataDirectory, std::int64_t recordId = 0);
    // Logs how it went; an attempt never fails its record.
    static void LogAttemptReply(const engine::HttpRequest& request, const GameRecordInfo& record);
    // How a finished save request reads (the reply's "root"/"result" "data").
    static SaveOutcome ReadSaveReply(const engine::HttpRequest& request);
    static Top10Reply ReadTop10Reply(const engine::HttpRequest& request, std::string_view fieldKey);
    static LoginOutcome ReadLoginReply(const engine::HttpRequest& request);

    // "NS1A" -> "1A"; "" for anything that is not a scenario.
    static std::string ScenarioCode(std::string_view gameId);
    // "Challenge1A" ... "Challenge5B"; "" for the menu.
    static std::string Top10Type(Enums::Scene scene);
};

}  // namespace ward
