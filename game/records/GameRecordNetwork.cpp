/*
 * Sends the courseware requests and turns their replies into plain outcome structs. Each routine
 * builds its request through PostForm or GetPage, waits for it, reads the reply and hands the
 * outcome to its callback. PostForm encrypts the fields with the configured key, and
 * ReadTop10Reply uses the same key to decrypt the entries. The attempt is a separate request that
 * follows an accepted save, whose recordId SendAttempt can pass along.
 */
#include "game/records/GameRecordNetwork.h"

#include "engine/Engine.h"
#include "engine/net/HttpClient.h"
#include "engine/platform/Log.h"
#include "engine/platform/Platform.h"
#include "game/records/CommonFunction.h"
#include "game/core/Constants.h"
#include "game/records/AESEncryption.h"
#include "game/records/AttemptStore.h"

namespace ward {
namespace {

// Why nothing may be sent with these settings, or empty when all is well.
std::string Unsafe(const engine::Settings& s) {
    if (s.coursewareUrl.rfind("https://", 0) != 0) return "the courseware base URL is not https";
    // The size counts bytes, not characters: 16 characters of which one is "é" make 17 bytes and
    // are refused.
    if (s.fieldKey.size() != 16)
        return "the setting fieldKey (WARDSIM_FIELD_KEY) is " + std::to_string(s.fieldKey.size()) + " bytes in UTF-8, not 16";
    return {};
}

XmlReply ReadBody(const engine::HttpRequest& r) { return CommonFunction::StringDataToXml(r.body()); }

}  // namespace

// When the settings rule out sending, the caller gets a request that has already failed and not
// null, so the routines can wait on it and read it like any other. The check comes before the form
// is encrypted, as that needs the key.
std::shared_ptr<engine::HttpRequest> GameRecordNetwork::PostForm(engine::Engine& e, std::string_view page,
                                                                 const std::string& action, const FormFields& fields) {
    const engine::Settings& s = e.Service<engine::Platform>().settings();
    std::string url = s.coursewareUrl + std::string(page);
    if (std::string why = Unsafe(s); !why.empty()) {
        engine::Log::Error("courseware: not sending {}: {}", page, why);
        return engine::HttpRequest::Failed(url, why);
    }
    Form form = CommonFunction::FormEncryptGet(action, fields, s.fieldKey);
    return e.Service<engine::HttpClient>().Post(url, form.Encode());
}

// Checks only the base URL, since no fields are encrypted here and a wrong key length does not
// matter.
std::shared_ptr<engine::HttpRequest> GameRecordNetwork::GetPage(engine::Engine& e, std::string_view page) {
    const engine::Settings& s = e.Service<engine::Platform>().settings();
    std::string url = s.coursewareUrl + std::string(page);
    if (s.coursewareUrl.rfind("https://", 0) != 0) {
        engine::Log::Error("courseware: not sending {}: the courseware base URL is not https", page);
        return engine::HttpRequest::Failed(url, "the courseware base URL is not https");
    }
    return e.Service<engine::HttpClient>().Get(url);
}

// The id is parsed as a scene before its first two characters are cut, so an unknown id gives ""
// and not a leftover piece of text.
std::string GameRecordNetwork::ScenarioCode(std::string_view gameId) {
    auto scene = TryParseEnum<Enums::Scene>(gameId);
    if (!scene || *scene == Enums::Scene::Menu) return {};
    return std::string(gameId.substr(2));
}

std::string GameRecordNetwork::Top10Type(Enums::Scene scene) {
    if (scene == Enums::Scene::Menu) return {};
    std::string name = ToString(scene);
    // Only a four-character name fits the pattern, as in "NS1A", which gives "Challenge1A"; any
    // other length gives "".
    return name.size() == 4 ? "Challenge" + name.substr(2) : std::string();
}

// The scenario is not among the fields: SendRecord puts it into the action name, as in
// "saveChallenge1A". Scores travel as decimal text.
FormFields GameRecordNetwork::SaveFields(const GameRecordInfo& r) {
    return {{"StudentID", r.studentId},       {"studentName", r.studentName},
            {"studentYear", r.year},          {"studTutorialGroup", r.group},
            {"Score", std::to_string(r.score)}, {"totalScore", std::to_string(r.totalScore)}};
}

// The date is sent as whole milliseconds since the start of 1970 in UTC, so one second past it
// reads "1000".
FormFields GameRecordNetwork::AttemptFields(const GameRecordInfo& r, const std::string& attemptJson) {
    return {{"StudentID", r.studentId},
            {"Score", std::to_string(r.score)},
            {"totalScore", std::to_string(r.totalScore)},
            {"recordDate", std::to_string(r.date.time_since_epoch().count())},
            {"attempt", attemptJson}};
}

// Unlike PostForm this can return null, when the store has no attempt for the record, so check
// before waiting on it.
std::shared_ptr<engine::HttpRequest> GameRecordNetwork::SendAttempt(engine::Engine& e, const GameRecordInfo& record,
                                                                    const std::string& dataDirectory, std::int64_t recordId) {
    auto attempt = AttemptStore(dataDirectory).Find(record);
    if (!attempt) return nullptr;
    return PostForm(e, AttemptPage, "saveAttempt" + ScenarioCode(record.gameId),
                    AttemptFields(record, AttemptStore::Body(*attempt, recordId)));
}

void GameRecordNetwork::LogAttemptReply(const engine::HttpRequest& req, const GameRecordInfo& record) {
    // Tested before the reply is read, so that a server lacking the page leads to an info line and
    // not to the warning below.
    if (req.status() == 404) {
        engine::Log::Info("courseware: the server has no {} page (an older one); the attempt stays on the device", AttemptPage);
        return;
    }
    SaveOutcome outcome = ReadSaveReply(req);
    if (outcome.accepted()) {
        engine::Log::Info("courseware: the attempt of the {} record is stored with it", record.gameId);
        return;
    }
    // The server says why (its "reason" and "detail"); the attempt stays on the device.
    std::string why = outcome.error;
    if (XmlReply xml = ReadBody(req)) {
        // A missing element or attribute reads as empty text in pugixml, so the chain needs no
        // null checks and the general error stays when no reason is given. A reason "full" with
        // detail "disk" gives "full: disk".
        pugi::xml_node result = xml.document->child("root").child("result");
        if (const char* reason = result.attribute("reason").value(); *reason) why = reason;
        if (const char* detail = result.attribute("detail").value(); *detail) why += std::string(": ") + detail;
    }
    engine::Log::Warn("courseware: the attempt of the {} record was not stored: {}", record.gameId, why);
}

// Separates no reply from a bad one. The outcome starts as Failed, and once a reply is there it
// becomes Rejected before parsing, so each early return below already carries the right kind.
SaveOutcome GameRecordNetwork::ReadSaveReply(const engine::HttpRequest& r) {
    SaveOutcome out;
    if (r.failed()) {
        out.error = r.error();
        return out;
    }
    out.kind = SaveOutcome::Kind::Rejected;
    XmlReply xml = ReadBody(r);
    if (!xml) {
        out.error = xml.error;
        return out;
    }
    pugi::xml_node result = xml.document->child("root").child("result");
    if (!result) {
        out.error = "the reply has no root/result element";
        return out;
    }
    if (std::string_view(result.attribute("data").value()) == "ok") {
        out.kind = SaveOutcome::Kind::Accepted;
        // A missing or unreadable id becomes 0, and so does a negative one, leaving 0 as the one
        // value for "no id".
        out.recordId = result.attribute("id").as_llong(0);
        if (out.recordId < 0) out.recordId = 0;
        return out;
    }
    out.error = "Invalid XML attribute";
    return out;
}

Top10Reply GameRecordNetwork::ReadTop10Reply(const engine::HttpRequest& r, std::string_view fieldKey) {
    Top10Reply out;
    if (r.failed()) {
        out.error = r.error();
        return out;
    }
    out.xml = ReadBody(r);
    if (!out.xml) {
        out.error = out.xml.error;
        return out;
    }
    // Cleared only once the document has parsed. From here the reply counts as read, even if it
    // has no "user" element and so no entries.
    out.failed = false;
    AESEncryption aes(fieldKey);
    // Reads and decrypts one attribute at a time, so a bad value spoils only its own field. A
    // missing attribute gives empty text, one that cannot be decrypted gives "keyError".
    auto value = [&](const pugi::xml_node& n, const char* name) -> std::string {
        pugi::xml_attribute a = n.attribute(name);
        if (!a) {
            engine::Log::Warn("courseware: a top-ten entry has no \"{}\"", name);
            return {};
        }
        try {
            return aes.DecryptFromBase64(a.value());
        } catch (const std::exception&) {
            return "keyError";  // empty or not Base64: shown as a value that did not decrypt
        }
    };
    for (pugi::xml_node n : out.xml.document->child("user").children()) {
        // Skips comments and text between the elements, which would otherwise show up as blank
        // entries.
        if (n.type() != pugi::node_element) continue;
        out.entries.push_back({value(n, "studentName"), value(n, "studTutorialGroup"), value(n, "score")});
    }
    return out;
}

// Has a third result besides success and refusal: a reply that does not parse, or has neither
// attribute, leaves failed and succeeded both false and errorMessage empty.
LoginOutcome GameRecordNetwork::ReadLoginReply(const engine::HttpRequest& r) {
    LoginOutcome out;
    if (r.failed()) return out;
    out.failed = false;
    XmlReply xml = ReadBody(r);
    if (!xml) return out;
    pugi::xml_node data = xml.document->child("user_result").child("data");
    // "Error" is looked at first and wins even when "FamilyName" is present. An empty "Error"
    // still prevents success but leaves no message.
    if (pugi::xml_attribute err = data.attribute("Error")) out.errorMessage = err.value();
    else if (data.attribute("FamilyName")) out.succeeded = true;
    return out;
}

// The record is taken by value because the routine outlives the call that starts it; the engine is
// only referenced and must last until the reply is in.
engine::Routine GameRecordNetwork::SendRecord(engine::Engine& e, GameRecordInfo record, SaveDone done) {
    std::string action = "saveChallenge" + ScenarioCode(record.gameId);
    auto req = PostForm(e, Constants::URL::SendRecord, action, SaveFields(record));
    co_await engine::WaitFor{*req};
    SaveOutcome outcome = ReadSaveReply(*req);
    if (done) done(outcome);
}

engine::Routine GameRecordNetwork::getTop10Record(engine::Engine& e, Enums::Scene scene,
                                                  std::function<void(const Top10Reply&)> done) {
    auto req = PostForm(e, Constants::URL::GetTop10Record, "getTop10Record", {{"type", Top10Type(scene)}});
    co_await engine::WaitFor{*req};
    // The key is read from the settings after the wait, so it must still be the one the request
    // was sent with.
    Top10Reply reply = ReadTop10Reply(*req, e.Service<engine::Platform>().settings().fieldKey);
    if (done) done(reply);
}

engine::Routine GameRecordNetwork::Login(engine::Engine& e, std::string email, std::string password,
                                         std::function<void(const LoginOutcome&)> done) {
    auto req = PostForm(e, Constants::URL::LoginUrl, "azureAuth", {{"email", email}, {"password", password}});
    // The form has been encoded by now, so the routine's own copy is overwritten before the wait
    // and does not linger until the reply.
    password.assign(password.size(), '\0');
    co_await engine::WaitFor{*req};
    LoginOutcome outcome = ReadLoginReply(*req);
    if (done) done(outcome);
}

engine::Routine GameRecordNetwork::GetVersion(engine::Engine& e, std::function<void(const PageReply&)> done) {
    auto req = GetPage(e, Constants::URL::VersionUrl);
    co_await engine::WaitFor{*req};
    PageReply reply;
    // Here failed speaks for the request alone: a body that does not parse leaves it false with an
    // empty xml, so callbacks must check both.
    reply.failed = req->failed();
    reply.error = req->error();
    if (!reply.failed) reply.xml = ReadBody(*req);
    if (done) done(reply);
}

}  // namespace ward
