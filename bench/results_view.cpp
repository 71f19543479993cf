// The instructors' results page over 10,000 stored records, filtered: what one page costs the
// server (both queries and the HTML, on the view's threads), without TLS. The target is well under 100 ms a page.
// The item analysis reads every attempt behind the records it covers: 10,000 of one scenario,
// each a full play of its quizzes and exercises.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <future>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include "servers/courseware/Courseware.h"
#include "servers/courseware/InstructorView.h"

namespace {

struct Fixture {
    // The process id keeps runs going on at the same time out of each other's folder.
    std::filesystem::path dir = std::filesystem::temp_directory_path() / ("wardsim-bench-results-" + std::to_string(getpid()));
    std::unique_ptr<courseware::Store> store;
    std::unique_ptr<courseware::Courseware> server;
    std::string cookie = "wardsim_session=bench-token";

    // `attempts`: every record is NS1A and has the attempt of a whole play behind it.
    explicit Fixture(bool attempts = false) {
        // Both kinds of fixture can live in one process with the same id. Without a folder of its
        // own, the second would delete the first one's database in the next step.
        if (attempts) dir += "-attempts";
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        store = courseware::OpenSqliteStore(dir / "courseware.db");
        const char* types[] = {"Challenge1A", "Challenge1B", "Challenge2A", "Challenge2B"};
        // The record loop still picks by i % 4, so all four slots must hold the same type.
        if (attempts) types[1] = types[2] = types[3] = "Challenge1A";
        const char* names[] = {"Ana Lim", "Bo Tan", "Cy Ong", "Dee Rao", "Eve Ng"};
        std::vector<courseware::StoredRecord> batch;
        // Records lie one minute apart, so 10,000 of them span just under seven days. Without
        // attempts each of the four types gets 2,500 records; students repeat every 400 records
        // and groups run from T01 to T09.
        for (int i = 0; i < 10000; ++i)
            batch.push_back({0, types[i % 4], "s" + std::to_string(i % 400), names[i % 5] + std::string(" ") + std::to_string(i % 97),
                             "2.2", "T0" + std::to_string(1 + i % 9), 100, 140, 1798761600000 + i * 60000LL});
        store->Insert(batch);
        if (attempts) {
            // NS1A's twelve quizzes and two exercises, some right at the second try, with the
            // dialog lines between them as a play logs them.
            const char* items[] = {"1", "2", "bed", "3", "4", "6", "5", "7", "lungs", "8", "9", "10", "11", "12"};
            for (int i = 0; i < 10000; ++i) {
                // Entries are joined by commas without the outer brackets, which are added where
                // the log is parsed and stored.
                std::string log;
                double t = 0;
                auto add = [&](const std::string& entry) { log += (log.empty() ? "" : ",") + entry; };
                for (int k = 0; k < 14; ++k) {
                    // Tells the two kinds apart by the first character: "10" starts with a digit
                    // and is a quiz, "bed" starts with a letter and is an exercise.
                    bool exercise = items[k][0] > '9';
                    std::string item = exercise ? "\"exercise\":\"" + std::string(items[k]) + "\"" : "\"id\":" + std::string(items[k]);
                    // Four lines at 3 s each put the first quiz at 12 s, its first try at 21 s and
                    // a second try, if there is one, at 30 s.
                    for (int d = 0; d < 4; ++d)
                        add("{\"time\":" + std::to_string(t += 3) + ",\"kind\":\"dialog\",\"speaker\":\"Nurse\",\"text\":\"Mr Tan, "
                            "I am going to check your breathing now.\"}");
                    if (!exercise) add("{\"time\":" + std::to_string(t) + ",\"kind\":\"quiz\"," + item + ",\"type\":\"MCQ\",\"offered\":10}");
                    // One item in three fails its first try, and the second try succeeds when i +
                    // k is odd. For i = 0, item 0 is wrong twice, item 3 is right at the second
                    // try and item 1 at the first.
                    bool wrongFirst = (i + k) % 3 == 0;
                    add("{\"time\":" + std::to_string(t += 9) + ",\"kind\":\"try\"," + item + ",\"try\":1,\"correct\":" +
                        (wrongFirst ? "false" : "true") + "}");
                    if (wrongFirst)
                        add("{\"time\":" + std::to_string(t += 9) + ",\"kind\":\"try\"," + item + ",\"try\":2,\"correct\":" +
                            ((i + k) % 2 ? "true" : "false") + "}");
                }
                // As the attempt page stores it: with its items' points worked out.
                std::string points =
                    courseware::InstructorView::ItemPoints(*ward::AttemptLog::FromJson(nlohmann::json::parse("[" + log + "]")));
                store->PutAttempt({batch[i].type, batch[i].studentId, 100, 140, 1000 + i,
                                   "{\"log\":[" + log + "],\"reflection\":\"I would call for help sooner.\"}",
                                   batch[i].createdMs + 1, batch[i].id, points});
            }
        }
        store->PutAccount({"lee@example.edu", "Lee", "x", false, "instructor"});
        // Stored under the token's hash, while the cookie carries the token itself; the two must
        // name the same token for the requests to count as signed in.
        store->PutSession(courseware::InstructorView::TokenHash("bench-token"),
                          {"lee@example.edu", "csrf", 4102444800000});  // seen in 2100: never stale here
        courseware::Courseware::Options o;
        o.fieldKey = "0123456789abcdef";
        o.sessionIdle = std::chrono::seconds(1LL << 40);
        server = std::make_unique<courseware::Courseware>(*store, o);
    }
    // The server was given a reference to the store, so it is stopped and destroyed first. The
    // folder goes last, once the database in it is closed.
    ~Fixture() {
        server->Stop();
        server.reset();
        store.reset();
        std::filesystem::remove_all(dir);
    }
    // Handle delivers its answer through a callback, so this waits on a promise until the page is
    // complete. Waiting also keeps `answer` alive for the callback. A status other than 200
    // throws, so that an error page is not timed as a result.
    std::size_t Get(const std::string& target) {
        courseware::WebRequest r;
        r.method = "GET";
        r.target = target;
        r.cookie = cookie;
        r.remote = "127.0.0.1";
        std::promise<courseware::WebResponse> answer;
        server->Handle(std::move(r), [&](courseware::WebResponse w) { answer.set_value(std::move(w)); });
        courseware::WebResponse w = answer.get_future().get();
        if (w.status != 200) throw std::runtime_error("status " + std::to_string(w.status));
        return w.body ? w.body->size() : 0;
    }
};

void ResultsPage(benchmark::State& state, const char* target) {
    // Built on the first call, before the timed loop, and shared by the ResultsPage benchmarks and
    // their repeated calls; filling the store is not part of the figure.
    static Fixture f;
    for (auto _ : state) benchmark::DoNotOptimize(f.Get(target));
}

void ItemsPage(benchmark::State& state, const char* target) {
    // A second fixture, separate from the one above; the attempts are written when the first
    // ItemsPage benchmark runs.
    static Fixture f(true);
    for (auto _ : state) benchmark::DoNotOptimize(f.Get(target));
}

BENCHMARK_CAPTURE(ResultsPage, all_first_page, "/instructor/results")->Unit(benchmark::kMillisecond);
// Challenge1B falls on i % 4 == 1 and Bo Tan on i % 5 == 1, so 500 records carry both: i = 1, 21,
// 41 and so on.
BENCHMARK_CAPTURE(ResultsPage, scenario_and_name, "/instructor/results?scenario=NS1B&name=bo")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ResultsPage, group_dates_page_3, "/instructor/results?group=T03&from=2027-01-02&to=2027-01-05&page=3")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ResultsPage, csv_of_a_scenario, "/instructor/results.csv?scenario=NS2A")->Unit(benchmark::kMillisecond);

BENCHMARK_CAPTURE(ItemsPage, all_10000_attempts, "/instructor/items?scenario=NS1A")->Unit(benchmark::kMillisecond);
// T03 goes to i = 2, 11, 20 and so on, which makes 1,111 of the 10,000 records.
BENCHMARK_CAPTURE(ItemsPage, group_of_1111, "/instructor/items?scenario=NS1A&group=T03")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ItemsPage, one_week, "/instructor/items?scenario=NS1A&from=2027-01-02&to=2027-01-08")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ItemsPage, one_attempt, "/instructor/attempt?id=5000")->Unit(benchmark::kMillisecond);

}  // namespace
