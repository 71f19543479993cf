/*
 * Turns stored records into ready XML replies, one board per scenario type. Records enter under
 * the mutex; a board keeps each student's best record in a map and the matching ranks in a sorted
 * set, and the boards a batch changed are rendered once at its end. Reading a reply takes no lock:
 * it loads an atomic pointer, or uses a per-thread copy checked against the board's version
 * counter. The constructor fixes the set of boards, which is what lets lookups run beside a
 * writer.
 */
#include "servers/courseware/TopTen.h"

namespace courseware {

const std::vector<std::string>& TopTen::Types() {
    static const std::vector<std::string> types{"Challenge1A", "Challenge1B", "Challenge2A", "Challenge2B",
                                                "Challenge3A", "Challenge3B", "Challenge5A", "Challenge5B"};
    return types;
}

namespace {
// The first TopTen gets 1, so the 0 in a fresh ThreadCopies matches none and forces a first fill.
std::atomic<std::uint64_t> g_instances{0};

// A thread's copies of the replies of one TopTen (the last it asked).
struct ThreadCopies {
    std::uint64_t instance = 0;
    std::vector<std::pair<std::uint64_t, std::shared_ptr<const std::string>>> boards;  // version, reply
};
thread_local ThreadCopies t_copies;
}  // namespace

TopTen::TopTen(std::string fieldKey)
    : aes_(fieldKey), empty_(std::make_shared<const std::string>("\xEF\xBB\xBF<user />")), instance_(++g_instances) {
    // Each board starts with the empty list as its reply, so a reader never meets a null pointer
    // before the first Render.
    for (auto& t : Types()) {
        auto b = std::make_unique<Board>();
        b->reply.store(empty_);
        byIndex_.push_back(b.get());
        boards_.emplace(t, std::move(b));
    }
}

void TopTen::Add(const std::vector<StoredRecord>& records) {
    std::lock_guard lock(mutex_);
    AddLocked(records, {});
}

// All boards are passed on as changed, so one that ends up without records is rendered too and
// drops its old reply. maxId_ is not lowered here.
void TopTen::Reset(const std::vector<StoredRecord>& records) {
    std::lock_guard lock(mutex_);
    std::set<Board*> all;
    for (auto& [type, b] : boards_) {
        b->best.clear();
        b->order.clear();
        all.insert(b.get());
    }
    AddLocked(records, std::move(all));
}

void TopTen::AddLocked(const std::vector<StoredRecord>& records, std::set<Board*> changed) {
    for (const StoredRecord& r : records) {
        if (r.id > maxId_.load()) maxId_.store(r.id);
        auto it = boards_.find(r.type);
        if (it == boards_.end()) continue;
        Board& b = *it->second;
        auto [at, inserted] = b.best.try_emplace(r.studentId, r);
        if (!inserted) {
            const StoredRecord& old = at->second;
            // A student who holds 80 with id 3 keeps it against 80 with id 5, while 90 with id 9
            // replaces it. The old entry must leave the set before the map is overwritten, as its
            // key is built from the old score and id.
            if (!(Rank{r.score, r.id} < Rank{old.score, old.id})) continue;
            b.order.erase({Rank{old.score, old.id}, r.studentId});
            at->second = r;
        }
        b.order.insert({Rank{r.score, r.id}, r.studentId});
        changed.insert(&b);
    }
    for (Board* b : changed) Render(*b);
}

void TopTen::Render(Board& b) {
    std::vector<std::int64_t> ids;
    for (auto it = b.order.begin(); it != b.order.end() && ids.size() < 10; ++it) ids.push_back(it->first.id);
    if (ids == b.shown) return;  // a change below the tenth place: the reply stays
    b.shown = ids;
    std::string xml = "\xEF\xBB\xBF<user>";
    int n = 0;
    for (auto it = b.order.begin(); it != b.order.end() && n < 10; ++it, ++n) {
        const StoredRecord& r = b.best.at(it->second);
        // Base64 needs no XML escaping.
        xml += "<record studentName=\"" + aes_.EncryptBase64(r.studentName) + "\" studTutorialGroup=\"" +
               aes_.EncryptBase64(r.tutorialGroup) + "\" score=\"" + aes_.EncryptBase64(std::to_string(r.score)) +
               "\" />";
    }
    xml += "</user>";
    b.reply.store(std::make_shared<const std::string>(std::move(xml)));
    b.version.fetch_add(1, std::memory_order_release);
}

std::shared_ptr<const std::string> TopTen::Reply(const std::string& type) const {
    auto it = boards_.find(type);
    return it == boards_.end() ? empty_ : it->second->reply.load();
}

std::shared_ptr<const std::string> TopTen::Reply(std::size_t index) const {
    if (index >= byIndex_.size()) return empty_;
    ThreadCopies& mine = t_copies;
    if (mine.instance != instance_) {
        mine.instance = instance_;
        // All ones differs from the 0 a board's version starts at, so the first read of each board
        // makes a copy.
        mine.boards.assign(byIndex_.size(), {~std::uint64_t{0}, nullptr});
    }
    const Board& b = *byIndex_[index];
    auto& [version, reply] = mine.boards[index];
    // The reply is stored before the version is counted: a copy is never older than its version.
    std::uint64_t now = b.version.load(std::memory_order_acquire);
    if (version != now) {
        // Copies the text, not the pointer: the new string has a reference count of its own.
        reply = std::make_shared<const std::string>(*b.reply.load());
        version = now;
    }
    return reply;
}

std::vector<StoredRecord> TopTen::Ranking(const std::string& type) const {
    std::lock_guard lock(mutex_);
    std::vector<StoredRecord> out;
    auto it = boards_.find(type);
    if (it == boards_.end()) return out;
    for (auto& [rank, student] : it->second->order) out.push_back(it->second->best.at(student));
    return out;
}

}  // namespace courseware
