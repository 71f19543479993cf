/*
 * Answers the app's web requests: saving records and attempts, the top ten, sign-in and versions.
 * Handle picks the handler by path; form handlers decode the body, check the action, decrypt the
 * fields, validate them, and then go to the store or a queue. Records go through commit_, whose
 * callback feeds topTen_, and sign-ins go through signIn_, so those two replies may come after the
 * handler has returned. A poller thread keeps topTen_ in step with removals and, when set, with
 * records from other instances. Stop must end these workers before the members they use are
 * destroyed.
 */
#include "servers/courseware/Courseware.h"

#include <chrono>
#include <optional>

#include <nlohmann/json.hpp>

#include "game/core/Constants.h"
#include "game/flow/AttemptLog.h"
#include "servers/courseware/FormDecoder.h"

namespace courseware {
namespace {

const std::string kBom = "\xEF\xBB\xBF";

// Escapes the five characters XML reserves, so a value can stand between either kind of quote: R&D
// "A" becomes R&amp;D &quot;A&quot;. The text must not be escaped already, or its ampersands are
// escaped twice.
std::string XmlAttr(std::string_view s) {
    std::string out;
    for (char c : s) {
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': out += "&quot;"; break;
            case '\'': out += "&apos;"; break;
            default: out.push_back(c);
        }
    }
    return out;
}

// The body is held through a shared pointer to const text, so ready-made bodies, such as SaveOk's,
// can go out to many requests without a copy.
WebResponse Reply(int status, std::string body, const char* type = "text/xml; charset=utf-8") {
    WebResponse r;
    r.status = status;
    r.contentType = type;
    r.body = std::make_shared<const std::string>(std::move(body));
    return r;
}

WebResponse Plain(int status, const char* text) { return Reply(status, std::string(text) + "\n", "text/plain; charset=utf-8"); }

const std::shared_ptr<const std::string>& SaveOk() {
    static const auto body = std::make_shared<const std::string>(kBom + "<root><result data=\"ok\" /></root>");
    return body;
}

// `detail`, when given, says what to fix (never a field's value).
WebResponse SaveRejected(const char* reason, const std::string& detail = {}) {
    // A refusal is still status 200; the app learns of it from the data attribute. `reason` is
    // written unescaped, so pass fixed words that need no escaping, while `detail` may hold any
    // text.
    return Reply(200, kBom + "<root><result data=\"rejected\" reason=\"" + reason + "\"" +
                          (detail.empty() ? std::string() : " detail=\"" + XmlAttr(detail) + "\"") + " /></root>");
}

// Success and failure share the status and the element; the attribute name, FamilyName or Error,
// tells them apart.
WebResponse SignInReply(const std::string& attr, const std::string& value) {
    return Reply(200, kBom + "<user_result><data " + attr + "=\"" + XmlAttr(value) + "\" /></user_result>");
}

// Text a person typed: valid UTF-8, no control characters, not too long.
bool PlainText(std::string_view s, std::size_t maxBytes) {
    // The limit is in bytes, not letters. An empty text passes, so a caller that needs one must
    // test for that itself.
    if (s.size() > maxBytes) return false;
    for (std::size_t i = 0; i < s.size();) {
        auto c = static_cast<unsigned char>(s[i]);
        if (c < 0x20 || c == 0x7F) return false;
        // The lead byte gives the length of the sequence, 0 meaning it cannot start one. For é (C3
        // A9), C3 >> 5 is 6 and C3 is at least C2, so the length is 2, and A9 has the 10 top bits
        // of a continuation byte. C0 and C1 are refused because they could only spell ASCII the
        // long way.
        int len = c < 0x80 ? 1 : (c >> 5) == 6 && c >= 0xC2 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 && c <= 0xF4 ? 4 : 0;
        // Must come before the loop below: a sequence cut off at the end would otherwise be read
        // past the text.
        if (!len || i + len > s.size()) return false;
        for (int k = 1; k < len; ++k)
            if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return false;
        i += len;
    }
    return true;
}

// What the app sends: {"log": [entries as AttemptLog writes them], "reflection": "...",
// "recordId": the id the record's save reply gave}, the last two optional. Empty when it reads,
// else what is wrong; `recordId` is 0 when absent, `itemPoints` what the item analysis keeps.
std::string CheckAttempt(const std::string& body, std::int64_t& recordId, std::string& itemPoints) {
    // With exceptions turned off, a parse failure comes back as a discarded value, so bad input
    // takes the same path as the other refusals.
    auto j = nlohmann::json::parse(body, nullptr, false);
    if (j.is_discarded()) return "not JSON text in UTF-8";
    if (!j.is_object() || !j.contains("log")) return "not an object with a \"log\"";
    if (!j["log"].is_array()) return "\"log\" is not a list";
    std::string error;
    auto log = ward::AttemptLog::FromJson(j["log"], &error);
    if (!log) return "log " + error;
    // This is filled in before the remaining checks, so it can hold a value even when a reason is
    // returned; use it only after an empty result.
    itemPoints = InstructorView::ItemPoints(*log);
    if (j.contains("reflection") && !j["reflection"].is_string()) return "\"reflection\" is not a text";
    recordId = 0;
    if (j.contains("recordId")) {
        // Zero and negative ids are refused because 0 means "absent" to the caller. A number such
        // as 3.0 is refused too, since JSON reads it as a float.
        if (!j["recordId"].is_number_integer() || j["recordId"].get<std::int64_t>() <= 0)
            return "\"recordId\" is not a record's id";
        recordId = j["recordId"].get<std::int64_t>();
    }
    return {};
}

std::optional<int> Number(std::string_view s) {
    // Six digits at most, so the result is no more than 999999 and the sum below cannot overflow.
    // Signs, spaces and an empty text give nothing; 007 reads as 7.
    if (s.empty() || s.size() > 6) return std::nullopt;
    int v = 0;
    for (char c : s) {
        if (c < '0' || c > '9') return std::nullopt;
        v = v * 10 + (c - '0');
    }
    return v;
}

// The scenario of a top-ten type ("Challenge1A": NS1A).
std::optional<ward::Enums::Scene> SceneOf(std::string_view type) {
    constexpr std::string_view prefix = "Challenge";
    if (type.substr(0, prefix.size()) != prefix) return std::nullopt;
    return ward::TryParseEnum<ward::Enums::Scene>("NS" + std::string(type.substr(prefix.size())));
}

bool IsForm(const std::string& contentType) {
    // Compares the start only, so a parameter after the type, such as a charset, is accepted.
    return contentType.rfind("application/x-www-form-urlencoded", 0) == 0;
}

}  // namespace

// As the summary panel offers them: four years of study, tutorial groups T01 to T20.
bool Courseware::KnownYear(std::string_view year) {
    return year == "2.1" || year == "2.2" || year == "3.1" || year == "3.2";
}

bool Courseware::KnownGroup(std::string_view group) {
    if (group.size() != 3 || group[0] != 'T' || group[1] < '0' || group[1] > '9' || group[2] < '0' || group[2] > '9')
        return false;
    // Both places are known to be digits here, so T07 gives 7. T00 and T21 have the right shape
    // but fall outside the range.
    int n = (group[1] - '0') * 10 + (group[2] - '0');
    return n >= 1 && n <= 20;
}

Courseware::Courseware(Store& store, Options options)
    : store_(store),
      options_(std::move(options)),
      aes_(options_.fieldKey),
      topTen_(options_.fieldKey),
      commit_(
          store,
          [this](const std::vector<StoredRecord>& batch) {
              // Shares rebuild_ with Poll. Without it, a batch could be added after Poll has read
              // the store but before it resets the ranking, and would be lost from the top ten.
              std::lock_guard lock(rebuild_);
              topTen_.Add(batch);
          },
          1024,
          [this](std::size_t records, double seconds, bool ok) {
              // A batch succeeds or fails as a whole, so its full count goes to one outcome.
              // Refused records never get this far; SaveRecord counts those.
              metrics_.Commit(records, seconds);
              metrics_.Saved(ok ? Metrics::Save::Stored : Metrics::Save::Failed, records);
          }),
      signIn_(store, options_.signInThreads, options_.signInLimits),
      instructor_(store, signIn_, topTen_, metrics_, options_.trustedProxies, options_.sessionIdle, options_.contentDir) {
    const auto& types = TopTen::Types();
    for (std::size_t i = 0; i < types.size(); ++i) {
        // Each type is encrypted once, here, so that GetTop10 can recognise a request by its
        // ciphertext without decrypting it.
        std::string cipher = aes_.EncryptBase64(types[i]);
        typeByCipher_.emplace(cipher, types[i]);
        std::string body = "action=getTop10Record&type=";
        // The form encoding of Base64: +, / and = are the characters in it that need escaping, so
        // ab+/= becomes ab%2B%2F%3D. The body must match byte for byte, including the order of the
        // fields; others take the slower path in GetTop10.
        for (char c : cipher) body += c == '+' ? "%2B" : c == '/' ? "%2F" : c == '=' ? "%3D" : std::string(1, c);
        topTenBodies_.emplace(std::move(body), i);
    }
    // The mark is read before the records. A removal between the two then shows as a changed mark
    // at the first poll and causes a rebuild; in the other order it would go unnoticed and the
    // removed record would stay ranked.
    removalMark_ = store_.RemovalMark();
    topTen_.Add(store_.RecordsAfter(0));
    // Started last, when the ranking and the mark are filled in. From then on the code here
    // touches removalMark_ in Poll alone.
    poller_ = std::thread([this] {
        std::unique_lock lock(pollMutex_);
        // wait_for returns the predicate: false when the interval has passed, which means poll
        // again, and true when stopping, which ends the loop.
        while (!pollWake_.wait_for(lock, options_.pollInterval, [this] { return stopping_.load(); })) {
            // The lock is let go while the store is read, so that Stop can set its flag without
            // waiting for the poll to finish.
            lock.unlock();
            try {
                Poll();
            } catch (const std::exception& e) {
                // An exception that left the thread's function would end the whole process. Logged
                // here, a failed poll is tried again after the next interval.
                LogLine("{\"event\":\"poll_failed\",\"error\":" + JsonString(e.what()) + "}");
            }
            lock.lock();
        }
    });
}

// Does one of two things: a full rebuild after a removal, or a look at recent records when the
// store is shared. If the newest id is 5200, the look back starts at 4200; under 1000 it starts at
// 0.
void Courseware::Poll() {
    // A removal (`results remove`, from any instance): rank what is left afresh.
    if (std::int64_t mark = store_.RemovalMark(); mark != removalMark_) {
        std::lock_guard lock(rebuild_);
        topTen_.Reset(store_.RecordsAfter(0));
        // Set after the reset has succeeded. If reading the store throws, the old mark stays and
        // the next poll tries the rebuild again.
        removalMark_ = mark;
        LogLine("{\"event\":\"top_ten_rebuilt\",\"removal\":" + std::to_string(mark) + "}");
        return;
    }
    // Ids are handed out before commit, so a late commit may sit below the newest id seen: look
    // back a little. Feeding a record twice changes nothing.
    if (options_.pollShared) topTen_.Add(store_.RecordsAfter(std::max<std::int64_t>(0, topTen_.MaxId() - 1000)));
}

Courseware::~Courseware() { Stop(); }

// The destructor calls this too, so it can run twice: the poller is joined only while joinable,
// and the parts' own Stop must stand a second call. instructor_ was given signIn_, so it is
// stopped first.
void Courseware::Stop() {
    {
        // The flag is atomic, yet it is set under the mutex: otherwise it could change between the
        // poller's test and its sleep, and the wake-up would be missed for a whole interval.
        std::lock_guard lock(pollMutex_);
        stopping_ = true;
    }
    pollWake_.notify_all();
    commit_.Stop();
    instructor_.Stop();
    signIn_.Stop();
    if (poller_.joinable()) poller_.join();
}

void Courseware::Handle(WebRequest&& request, Respond respond) {
    std::string_view path(request.target);
    // Drops the query. Without a question mark, find gives npos and substr keeps the whole target.
    path = path.substr(0, path.find('?'));
    bool get = request.method == "GET" || request.method == "HEAD";
    bool post = request.method == "POST";
    if (path == "/healthz") {
        if (!get) return respond(Plain(405, "use GET"));
        return respond(Reply(200, std::string("{\"status\":\"ok\",\"store\":\"") + store_.Kind() + "\"}\n",
                             "application/json"));
    }
    if (path == "/metrics") {
        if (!get) return respond(Plain(405, "use GET"));
        return respond(Reply(200, metrics_.Text(), "text/plain; version=0.0.4; charset=utf-8"));
    }
    if (path == InstructorView::Prefix || path.starts_with("/instructor/")) return instructor_.Handle(request, std::move(respond));
    if (path == "/get_version.aspx") {
        if (!get) return respond(Plain(405, "use GET"));
        return GetVersion(respond);
    }
    bool save = path == "/save_record.aspx", top = path == "/get_top10.aspx", auth = path == "/azure_auth.aspx";
    bool attempt = path == "/save_attempt.aspx";
    // An unknown path is 404 whatever the method; the method and then the content type are judged
    // for known pages, so the handlers below can count on a POST with a form.
    if (!save && !top && !auth && !attempt) return respond(Plain(404, "no such page"));
    if (!post) return respond(Plain(405, "use POST"));
    if (!IsForm(request.contentType)) return respond(Plain(415, "expected an application/x-www-form-urlencoded form"));
    // SaveRecord and AzureAuth take `respond` by value because they may answer after returning.
    // The handlers that take it by reference answer before they return.
    if (save) return SaveRecord(request, std::move(respond));
    if (attempt) return SaveAttempt(request, respond);
    if (top) return GetTop10(request, respond);
    AzureAuth(request, std::move(respond));
}

void Courseware::SaveRecord(const WebRequest& request, Respond respond) {
    // Holds `respond` by reference, so it may be used only until `respond` is moved into `shared`
    // below. A form that does not decode is answered with 400 and is not counted as rejected.
    auto rejected = [&](const char* reason) {
        metrics_.Saved(Metrics::Save::Rejected);
        respond(SaveRejected(reason));
    };
    DecodedForm form = FormDecoder::Decode(request.body);
    if (!form.error.empty()) return respond(Plain(400, "the form does not read"));
    const std::string* action = form.Find("action");
    constexpr std::string_view prefix = "saveChallenge";
    if (!action || action->rfind(prefix, 0) != 0) return rejected("action");
    // saveChallenge1A becomes Challenge1A. The action comes from outside, so the name is used only
    // once it is found among the listed types.
    std::string type = "Challenge" + action->substr(prefix.size());
    const auto& types = TopTen::Types();
    if (std::find(types.begin(), types.end(), type) == types.end()) return rejected("action");
    // The order of the names fixes the indexes: values[0] is StudentID and values[5] is
    // totalScore. Change the list and the lines that read it together.
    DecryptedFields f = FormDecoder::Decrypt(form, {"StudentID", "studentName", "studentYear", "studTutorialGroup", "Score", "totalScore"}, aes_);
    if (f.error) return rejected(f.error);
    StoredRecord r;
    r.type = type;
    r.studentId = f.values[0];
    r.studentName = f.values[1];
    r.studentYear = f.values[2];
    r.tutorialGroup = f.values[3];
    auto score = Number(f.values[4]), total = Number(f.values[5]);
    if (r.studentId.empty() || r.studentName.empty() || !PlainText(r.studentId, 64) || !PlainText(r.studentName, 200) ||
        !PlainText(r.studentYear, 16) || !PlainText(r.tutorialGroup, 16))
        return rejected("text");
    // The app sends its scenario's fixed maximum as the total, always.
    auto scene = SceneOf(type);
    // Reached when a type is listed by the top ten but has no matching scene. That is a mismatch
    // inside the program, not a mistake of the sender, hence the log line.
    if (!scene) {
        LogLine("{\"event\":\"save_type_unknown\",\"type\":" + JsonString(type) + "}");
        return rejected("action");
    }
    int maxScore = ward::Constants::Score::MaxScore(*scene);
    // The total must equal the scenario's maximum, so the score is held between 0 and that
    // maximum; Number has already refused a minus sign.
    if (!total || *total != maxScore || !score || *score > *total) return rejected("score");
    if (!KnownYear(r.studentYear)) return rejected("year");
    if (!KnownGroup(r.tutorialGroup)) return rejected("group");
    r.score = *score;
    r.totalScore = *total;
    r.createdMs = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch()).count();
    // Two places may answer: the callback after the commit, and the line below when the queue
    // refuses. Both share one Respond, which relies on Submit not calling back when it returns
    // false.
    auto shared = std::make_shared<Respond>(std::move(respond));
    bool queued = commit_.Submit(std::move(r), [shared](bool durable, std::int64_t id) {
        if (durable) {
            // The id is ours: the app names the record by it when it sends the attempt behind it
            // (an app that reads only "data" is not troubled by it).
            (*shared)(Reply(200, kBom + "<root><result data=\"ok\" id=\"" + std::to_string(id) + "\" /></root>"));
        } else {
            (*shared)(Plain(503, "the record could not be stored; try again"));
        }
    });
    if (!queued) (*shared)(Plain(503, "the server is stopping"));
}

void Courseware::SaveAttempt(const WebRequest& request, Respond& respond) {
    // An attempt log is a few kilobytes; far more is not one.
    constexpr std::size_t kMaxAttempt = 256 * 1024;
    DecodedForm form = FormDecoder::Decode(request.body);
    if (!form.error.empty()) return respond(Plain(400, "the form does not read"));
    const std::string* action = form.Find("action");
    constexpr std::string_view prefix = "saveAttempt";
    if (!action || action->rfind(prefix, 0) != 0) return respond(SaveRejected("action"));
    std::string type = "Challenge" + action->substr(prefix.size());
    const auto& types = TopTen::Types();
    if (std::find(types.begin(), types.end(), type) == types.end()) return respond(SaveRejected("action"));
    DecryptedFields f = FormDecoder::Decrypt(form, {"StudentID", "Score", "totalScore", "recordDate", "attempt"}, aes_);
    if (f.error) return respond(SaveRejected(f.error));
    StoredAttempt a;
    a.type = type;
    a.studentId = f.values[0];
    auto score = Number(f.values[1]), total = Number(f.values[2]);
    if (a.studentId.empty() || !PlainText(a.studentId, 64)) return respond(SaveRejected("text"));
    if (!score || !total || *score > *total) return respond(SaveRejected("score"));
    a.score = *score;
    a.totalScore = *total;
    const std::string& date = f.values[3];
    // At most 15 digits, so stoll below neither overflows nor meets a character it cannot read.
    if (date.empty() || date.size() > 15 || date.find_first_not_of("0123456789") != std::string::npos)
        return respond(SaveRejected("date"));
    a.recordDateMs = std::stoll(date);
    a.body = std::move(f.values[4]);
    // Checked before the JSON is parsed, so an oversized body costs no parsing.
    if (a.body.size() > kMaxAttempt) return respond(SaveRejected("attempt", "over 256 KB"));
    std::int64_t recordId = 0;
    if (std::string why = CheckAttempt(a.body, recordId, a.itemPoints); !why.empty()) {
        // Logs the reason and not the body, which holds the student's own words.
        LogLine("{\"event\":\"attempt_rejected\",\"reason\":" + JsonString(why) + "}");
        return respond(SaveRejected("attempt", why));
    }
    a.createdMs = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch()).count();
    // Covers the lookup, the match and the write, so a store failure in any of them is a 503 that
    // invites another try.
    try {
        if (recordId) {
            // Only the student's own record of this scenario and score: an id is easy to guess.
            auto r = store_.FindRecord(recordId);
            if (!r || r->type != a.type || r->studentId != a.studentId || r->score != a.score || r->totalScore != a.totalScore)
                return respond(SaveRejected("record", "no record " + std::to_string(recordId) + " of this scenario, student and score"));
            a.recordId = recordId;
        } else {
            // Without an id from the app, the store looks for a record that fits. If there is
            // none, the attempt is still stored, with record id 0.
            a.recordId = store_.MatchRecord(a, a.createdMs).value_or(0);
        }
        store_.PutAttempt(a);
    } catch (const std::exception& e) {
        LogLine("{\"event\":\"attempt_not_stored\",\"error\":" + JsonString(e.what()) + "}");
        return respond(Plain(503, "the attempt could not be stored; try again"));
    }
    WebResponse ok;
    ok.body = SaveOk();
    respond(std::move(ok));
}

// Tries three ways, cheapest first: the whole body against the prepared ones, the decoded type
// against the known ciphertexts, and last a real decryption.
void Courseware::GetTop10(const WebRequest& request, Respond& respond) {
    // The body exactly as the app sends it for a known type: no decoding at all.
    if (auto known = topTenBodies_.find(request.body); known != topTenBodies_.end()) {
        WebResponse r;
        r.body = topTen_.Reply(known->second);
        return respond(std::move(r));
    }
    DecodedForm form = FormDecoder::Decode(request.body);
    if (!form.error.empty()) return respond(Plain(400, "the form does not read"));
    const std::string* action = form.Find("action");
    if (!action || *action != "getTop10Record") return respond(Plain(400, "unknown action"));
    // Exactly two fields, so the form is an action and a type and nothing else; a form with more
    // goes through Decrypt.
    if (const std::string* type = form.Find("type"); type && form.fields.size() == 2)
        if (auto known = typeByCipher_.find(*type); known != typeByCipher_.end()) {
            WebResponse r;
            r.body = topTen_.Reply(known->second);
            return respond(std::move(r));
        }
    // The type may still be a valid one whose ciphertext is not in the table, so it is decrypted
    // before the request is refused.
    DecryptedFields f = FormDecoder::Decrypt(form, {"type"}, aes_);
    if (f.error) return respond(Plain(400, "the type does not read under the field key"));
    WebResponse r;
    r.body = topTen_.Reply(f.values[0]);
    respond(std::move(r));
}

void Courseware::AzureAuth(WebRequest& request, Respond respond) {
    DecodedForm form = FormDecoder::Decode(request.body);
    if (!form.error.empty()) return respond(Plain(400, "the form does not read"));
    const std::string* action = form.Find("action");
    if (!action || *action != "azureAuth") return respond(Plain(400, "unknown action"));
    DecryptedFields f = FormDecoder::Decrypt(form, {"email", "password"}, aes_);
    // Fields that do not decrypt get the same answer as wrong credentials, so the reply does not
    // show which of the two happened.
    if (f.error) return respond(SignInReply("Error", SignIn::WrongCredentials));
    auto shared = std::make_shared<Respond>(std::move(respond));
    std::string client = options_.trustedProxies.ClientAddress(request.remote, request.forwardedFor);
    // A true result means the answer comes through the callback, so `this` and `shared` must
    // outlive this call; Stop ends signIn_ before the object goes. A false result means the
    // callback will not answer, and the line below does.
    bool queued = signIn_.Check(std::move(f.values[0]), std::move(f.values[1]), std::move(client),
                                [this, shared](const SignIn::Outcome& o) {
                                    metrics_.SignedIn(o.kind);
                                    (*shared)(o.ok ? SignInReply("FamilyName", o.familyName) : SignInReply("Error", o.error));
                                });
    if (!queued) (*shared)(Plain(503, "busy; try again"));
}

void Courseware::GetVersion(Respond& respond) {
    // These values stand when the store has no row for a platform: version 1.0.0 and no forced
    // update.
    VersionInfo ios{"ios", "1.0.0", false, ""}, android{"android", "1.0.0", false, ""};
    try {
        // The conditional picks the variable to assign to. A platform other than "ios" lands in
        // the Android entry, and a later row for the same platform replaces an earlier one.
        for (auto& v : store_.Versions()) (v.platform == "ios" ? ios : android) = v;
    } catch (const std::exception& e) {
        LogLine("{\"event\":\"versions_failed\",\"error\":" + JsonString(e.what()) + "}");
        return respond(Plain(503, "versions are not available"));
    }
    auto b = [](bool f) { return f ? "true" : "false"; };
    respond(Reply(200, kBom + "<data iosVer=\"" + XmlAttr(ios.version) + "\" iosForceUpdate=\"" + b(ios.force) +
                           "\" iosClient=\"" + XmlAttr(ios.storeUrl) + "\" androidVer=\"" + XmlAttr(android.version) +
                           "\" androidForceUpdate=\"" + b(android.force) + "\" androidClient=\"" +
                           XmlAttr(android.storeUrl) + "\" />"));
}

}  // namespace courseware
