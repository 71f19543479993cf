// wardsim-courseware: the courseware server the app's records, top ten, sign-in and version
// check talk to. See docs/courseware.md.
#include <signal.h>
#include <unistd.h>

#include <CLI/CLI.hpp>
#include <fstream>
#include <iostream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <thread>

#include "engine/platform/Log.h"
#include "servers/courseware/Admin.h"
#include "servers/courseware/Courseware.h"
#include "servers/courseware/DevCertificates.h"
#include "servers/courseware/HttpsServer.h"
#include "servers/courseware/SignIn.h"
#include "servers/courseware/Store.h"

namespace {

using namespace courseware;

// The key the app ships with: public, since anyone can read it out of the app.
constexpr const char* kDefaultFieldKey = "tHwOqLmPzYdK7cXb";

// WARDSIM_FIELD_KEY, else "fieldKey" of courseware.json in the data directory, else the default
// the app ships with.
std::string FieldKey(const std::filesystem::path& dataDir) {
    // A variable that is set but empty counts as not set, and the file is tried next.
    if (const char* v = std::getenv("WARDSIM_FIELD_KEY"); v && *v) return v;
    std::ifstream in(dataDir / "courseware.json");
    if (in) {
        std::stringstream ss;
        ss << in.rdbuf();
        // With exceptions turned off, malformed text gives a discarded value instead of a throw,
        // so it gets the same message below as valid JSON that is not an object.
        auto doc = nlohmann::json::parse(ss.str(), nullptr, false);
        // An object without a string under this name is no error: it falls through to the default
        // key, which Serve accepts only with --dev or the explicit flag.
        if (doc.is_object() && doc.contains("fieldKey") && doc["fieldKey"].is_string()) return doc["fieldKey"];
        if (doc.is_discarded() || !doc.is_object())
            throw std::runtime_error((dataDir / "courseware.json").string() + " is not a JSON object");
    }
    return kDefaultFieldKey;
}

// Accepts two to four groups of digits: "1.7.0" has three and passes, "1" has too few. A doubled,
// leading or trailing dot leaves an empty group and is refused. Nine digits at most keep each
// group within a 32-bit integer.
bool ValidVersion(const std::string& v) {
    int parts = 0;
    std::size_t start = 0;
    while (true) {
        std::size_t dot = v.find('.', start);
        std::string part = v.substr(start, dot == std::string::npos ? std::string::npos : dot - start);
        if (part.empty() || part.size() > 9 || part.find_first_not_of("0123456789") != std::string::npos) return false;
        ++parts;
        if (dot == std::string::npos) break;
        start = dot + 1;
    }
    return parts >= 2 && parts <= 4;
}

// What `serve` takes beyond the listening address and the stores.
struct ServeOptions {
    // Empty strings mean not given. Whether cert and key may stay empty depends on dev, which
    // Serve settles.
    std::string listen, db, cert, key, content;
    bool dev = false, allowDefaultFieldKey = false, accessLog = true;
    // The two times are in seconds, and threads of 0 or less stands for one per core.
    int threads = 0, readTimeout = 15, sessionIdle = 1800;
    std::vector<std::string> trustedProxies;
    SignIn::Limits signIn;
    Store::Settings store;
};

// Checks the key, the proxies, the address and the certificate options before it opens the store,
// so a bad setting ends the start early by an exception. After that it blocks the signals, builds
// the store, the application and the HTTPS server in that order, and stays in the signal loop
// until it is told to stop.
int Serve(const std::filesystem::path& dataDir, ServeOptions so) {
    const std::string& listen = so.listen;
    std::string cert = so.cert, key = so.key;
    bool dev = so.dev;
    std::string key16 = FieldKey(dataDir);
    // The length is counted in bytes, so sixteen characters with an accented one among them are
    // too long.
    if (key16.size() != 16) throw std::runtime_error("the field key must be 16 bytes in UTF-8");
    if (key16 == kDefaultFieldKey && !dev && !so.allowDefaultFieldKey)
        throw std::runtime_error(
            "the field key is the built-in default, which anyone can read out of the app. Set a 16-character key of "
            "your own in WARDSIM_FIELD_KEY (or \"fieldKey\" in courseware.json in the data directory) and give the "
            "app the same one (its fieldKey setting, WARDSIM_FIELD_KEY). Only while installed apps still carry the "
            "default, start with --allow-default-field-key");
    Courseware::Options co;
    co.sessionIdle = std::chrono::seconds(so.sessionIdle);
    co.contentDir = so.content;
    // One entry that does not parse stops the start: running on without it would take the
    // balancer's address for the client's.
    for (const std::string& cidr : so.trustedProxies) {
        try {
            co.trustedProxies.Add(cidr);
        } catch (const std::invalid_argument& e) {
            throw std::runtime_error(e.what());
        }
    }
    // The last colon separates the port, since an IPv6 address has colons of its own: "[::1]:8443"
    // splits into "[::1]" and "8443", and the next steps take the brackets off.
    auto colon = listen.rfind(':');
    if (colon == std::string::npos) throw std::runtime_error("--listen: expected ADDRESS:PORT");
    HttpsServer::Options opt;
    opt.address = listen.substr(0, colon);
    if (opt.address.size() > 2 && opt.address.front() == '[') opt.address = opt.address.substr(1, opt.address.size() - 2);
    // At most five digits reach std::stoi, so it cannot overflow; 70000 has five and is caught by
    // the comparison with 65535.
    std::string portText = listen.substr(colon + 1);
    if (portText.empty() || portText.size() > 5 || portText.find_first_not_of("0123456789") != std::string::npos ||
        std::stoi(portText) > 65535)
        throw std::runtime_error("--listen: \"" + portText + "\" is not a port (0 to 65535)");
    opt.port = static_cast<std::uint16_t>(std::stoi(portText));
    // hardware_concurrency may return 0 when the number of cores is unknown, hence the floor of
    // one thread.
    opt.threads = so.threads > 0 ? so.threads : static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    opt.accessLog = so.accessLog;
    opt.readTimeoutSeconds = so.readTimeout;
    if (dev) {
        // This runs under --dev even when --cert was given, but the files it names are used only
        // when none was. The command line demands --cert and --key together, so testing cert alone
        // is enough.
        auto d = DevCertificates::Ensure(dataDir);
        if (cert.empty()) cert = d.certFile.string(), key = d.keyFile.string();
    }
    if (cert.empty() || key.empty()) throw std::runtime_error("give --cert and --key, or --dev");
    opt.certFile = cert;
    opt.keyFile = key;

    // Every thread made from here on inherits the blocked signals; the main thread waits for them.
    sigset_t signals;
    // These three must stay blocked for the sigwait below to receive them; unblocked, their
    // default action would end the process. The set is also the one sigwait waits on, so a signal
    // added here needs a case in that loop.
    sigemptyset(&signals);
    sigaddset(&signals, SIGTERM);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGHUP);
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);

    // Opened only after the signals are blocked, so that threads the store may start inherit the
    // mask as well.
    auto store = Store::Open(so.db, dataDir, so.store);
    co.fieldKey = key16;
    co.signInLimits = so.signIn;
    // Only a PostgreSQL database is shared between instances, so only there can records turn up
    // that this process did not save itself.
    co.pollShared = std::string(store->Kind()) == "postgresql";
    // What the scenario documents' readers log goes out as the server's own lines.
    engine::Log::SetStderr(false);
    // The sink captures nothing, so it stays valid after this function returns. Levels below Warn
    // are all written as "info".
    engine::Log::AddSink([](engine::LogLevel level, std::string_view line) {
        LogLine(std::string("{\"event\":\"content\",\"level\":\"") +
                (level >= engine::LogLevel::Error ? "error" : level == engine::LogLevel::Warn ? "warn" : "info") +
                "\",\"message\":" + JsonString(std::string(line)) + "}");
    });
    // Locals are destroyed in reverse order: the server goes first, then the application it calls,
    // then the store beneath both. Keep the declarations in this order.
    Courseware courseware(*store, co);
    HttpsServer server(opt, courseware);
    // Start returns the port in use, which is the one to log: with port 0 asked for, opt.port
    // would still say 0.
    std::uint16_t port = server.Start();
    LogLine("{\"event\":\"listening\",\"address\":" + JsonString(opt.address + ":" + std::to_string(port)) +
            ",\"store\":\"" + store->Kind() + "\",\"threads\":" + std::to_string(opt.threads) + "}");
    if (key16 == kDefaultFieldKey && !dev)
        LogLine("{\"event\":\"warning\",\"warning\":\"the field key is the built-in default "
                "(--allow-default-field-key)\"}");
    int sig = 0;
    // SIGHUP: a renewed certificate and key, for new connections; the open ones keep theirs.
    while (sigwait(&signals, &sig) == 0 && sig == SIGHUP) {
        // A failed reload is logged and the loop goes on waiting, so a broken certificate file
        // does not end a running server.
        try {
            server.Reload();
            LogLine("{\"event\":\"reloaded\",\"cert\":" + JsonString(cert) + "}");
        } catch (const std::exception& e) {
            LogLine("{\"event\":\"reload_failed\",\"error\":" + JsonString(e.what()) + "}");
        }
    }
    // The loop has let SIGHUP go by, which leaves two signals to tell apart.
    LogLine(std::string("{\"event\":\"stopping\",\"signal\":\"") + (sig == SIGTERM ? "SIGTERM" : "SIGINT") + "\"}");
    // The server is stopped before the application, because its requests are handled there.
    server.Stop(5);
    courseware.Stop();
    LogLine("{\"event\":\"stopped\"}");
    return 0;
}

// Takes one line, and the carriage return goes too, so a line with Windows endings gives the same
// password. End of input gives an empty string, which the callers have to deal with. Reading it
// here keeps the password out of the arguments, where a process list would show it.
std::string ReadPassword() {
    std::string password;
    std::getline(std::cin, password);
    if (!password.empty() && password.back() == '\r') password.pop_back();
    return password;
}

}  // namespace

// Declares the options, parses them, then runs the one subcommand given, or the server when there
// is none. Option values land straight in the variables bound here, so these must outlive the
// parse and already hold their defaults before it.
int main(int argc, char** argv) {
    CLI::App app{"wardsim-courseware: the courseware server (records, top ten, sign-in, versions)"};
    // Lets a subcommand pass options it does not know up to the main command, so --db or
    // --data-dir may also follow "users list".
    app.fallthrough();
    ServeOptions so;
    so.listen = "127.0.0.1:8443";
    // Another name for the field in so: the subcommands and Serve see the same database setting.
    std::string& db = so.db;
    std::filesystem::path dataDir = "/var/lib/wardsim-courseware";
    // Read before the parse, so the variable replaces the built-in default and --data-dir in turn
    // replaces the variable.
    if (const char* v = std::getenv("WARDSIM_DATA_DIR"); v && *v) dataDir = v;
    bool noAccessLog = false;
    // A plain integer for the parser to fill; it becomes a chrono duration after the parse.
    int signInWindow = 600;
    app.add_option("--listen", so.listen, "address and port, e.g. 0.0.0.0:443 (port 0: any free one)");
    app.add_option("--data-dir", dataDir, "where the database file and the dev certificates live");
    app.add_option("--db", db, "postgresql://... to share one database between instances (default: SQLite)");
    app.add_option("--db-busy-timeout", so.store.busyTimeoutMs,
                   "SQLite: milliseconds a write waits for another process's lock (default 10000)")
        ->check(CLI::Range(1, 600000));
    auto* certOpt = app.add_option("--cert", so.cert, "certificate chain (PEM); read again on SIGHUP");
    auto* keyOpt = app.add_option("--key", so.key, "private key (PEM); read again on SIGHUP");
    // Each option requires the other, so a certificate without its key, or the reverse, is refused
    // while parsing.
    certOpt->needs(keyOpt);
    keyOpt->needs(certOpt);
    app.add_flag("--dev", so.dev, "make and use a local CA and a localhost certificate in the data directory");
    app.add_flag("--allow-default-field-key", so.allowDefaultFieldKey,
                 "serve with the field key the app ships with (only while installed apps still carry it)");
    app.add_option("--threads", so.threads, "network threads (default: one per core)");
    app.add_option("--read-timeout", so.readTimeout, "seconds a client has to send a whole request (default 15)")
        ->check(CLI::Range(1, 3600));
    app.add_flag("--no-access-log", noAccessLog, "do not write a line per request");
    // Only collected here. The entries are parsed when the server starts, so a subcommand does not
    // notice a bad one.
    app.add_option("--trusted-proxy", so.trustedProxies,
                   "a load balancer (ADDRESS or ADDRESS/BITS) whose X-Forwarded-For names the client; repeatable");
    app.add_option("--signin-free-failures", so.signIn.freeFailures,
                   "failed sign-ins of one account from one address before waiting starts (default 5)")
        ->check(CLI::Range(1, 1000));
    app.add_option("--signin-account-failures", so.signIn.accountFreeFailures,
                   "failed sign-ins of one account from all addresses before waiting starts (default 20)")
        ->check(CLI::Range(1, 100000));
    app.add_option("--signin-address-failures", so.signIn.addressFailures,
                   "failed sign-ins from one address within the window before it is refused (default 100)")
        ->check(CLI::Range(1, 1000000));
    app.add_option("--signin-address-window", signInWindow, "seconds of that window (default 600)")
        ->check(CLI::Range(1, 86400));
    app.add_option("--content", so.content,
                   "the scenarios' documents, for the instructors' attempt and item pages (default: "
                   "WARDSIM_CONTENT_DIR, else the content folder of the build)");
    app.add_option("--session-idle", so.sessionIdle,
                   "seconds without a request after which an instructor's web session ends (default 1800)")
        ->check(CLI::Range(1, 7 * 86400));

    auto* users = app.add_subcommand("users", "accounts for the sign-in");
    auto* usersAdd = users->add_subcommand("add", "add or replace an account; the password is read from standard input");
    auto* usersList = users->add_subcommand("list", "every account: e-mail address, family name, enabled or disabled");
    auto* usersRemove = users->add_subcommand("remove", "remove an account");
    auto* usersDisable = users->add_subcommand("disable", "refuse an account's sign-ins, keeping it");
    auto* usersEnable = users->add_subcommand("enable", "allow a disabled account's sign-ins again");
    auto* usersPasswd = users->add_subcommand("passwd", "a new password, read from standard input");
    auto* usersImport = users->add_subcommand("import", "add or replace accounts from a CSV file");
    // The subcommands share these variables, which works because exactly one of them runs per
    // call.
    std::string email, familyName, passwordsFile, role = "student";
    std::filesystem::path csvFile;
    usersAdd->add_option("EMAIL", email)->required();
    usersAdd->add_option("--family-name", familyName)->required();
    usersAdd->add_option("--role", role, "student (default) or instructor (may sign in to the results view)")
        ->check(CLI::IsMember({"student", "instructor"}));
    for (auto* c : {usersRemove, usersDisable, usersEnable, usersPasswd}) c->add_option("EMAIL", email)->required();
    usersImport->add_option("FILE", csvFile, "rows of e-mail address, family name, an optional password and role")
        ->required();
    usersImport->add_option("--passwords", passwordsFile,
                            "a new file (owner-only) for the passwords generated for rows without one");
    // Exactly one action is required: "users" alone is a usage error and does not fall through to
    // starting the server.
    users->require_subcommand(1);

    auto* results = app.add_subcommand("results", "saved results");
    auto* resultsExport = results->add_subcommand("export", "every saved record to standard output");
    auto* resultsRemove = results->add_subcommand("remove", "remove a record (a forged or test one) by its id");
    std::string scenario, since, format = "csv";
    // The option is required, so this 0 is never taken for an id the user typed.
    std::int64_t recordId = 0;
    resultsExport->add_option("--scenario", scenario, "only this scenario (NS1A ... NS5B)");
    resultsExport->add_option("--since", since, "only records saved from this UTC date on (YYYY-MM-DD)");
    resultsExport->add_option("--format", format, "csv (default) or json")->check(CLI::IsMember({"csv", "json"}));
    resultsRemove->add_option("ID", recordId, "the record's id (the first column of results export)")->required();
    results->require_subcommand(1);

    auto* version = app.add_subcommand("version", "version announcements");
    auto* versionSet = version->add_subcommand("set", "announce the newest app version of a platform");
    std::string platform, ver, storeUrl;
    bool force = false;
    versionSet->add_option("--platform", platform)->required()->check(CLI::IsMember({"android", "ios"}));
    versionSet->add_option("--version", ver)->required();
    versionSet->add_flag("--force", force, "the update is mandatory (needs an https --store-url)");
    versionSet->add_option("--store-url", storeUrl, "the app store page to open");
    version->require_subcommand(1);

    // On a usage error, and also for --help, this macro returns from main with the parser's exit
    // code. Nothing has been created or opened by then.
    CLI11_PARSE(app, argc, argv);
    so.accessLog = !noAccessLog;
    so.signIn.addressWindow = std::chrono::seconds(signInWindow);
    try {
        // Needed by the subcommands too, since the default database file lives there. A directory
        // that already exists is not an error.
        std::filesystem::create_directories(dataDir);
        // A function rather than an open store, so that input refused with exit code 2 below
        // leaves the database untouched.
        auto open = [&] { return Store::Open(db, dataDir, so.store); };
        if (*usersAdd) {
            std::string password = ReadPassword();
            if (password.empty()) {
                std::cerr << "users add: no password on standard input\n";
                return 2;
            }
            auto store = open();
            // Adding an existing address replaces its password, name and role, but a disabled
            // account stays disabled. The lookup must use the normalized address, the form
            // accounts are stored under here. The role comes from the option alone, so leaving out
            // --role stores "student" whatever it was before.
            auto old = store->FindAccount(SignIn::NormalizeEmail(email));
            store->PutAccount({SignIn::NormalizeEmail(email), familyName, SignIn::Hash(password), old && old->disabled, role});
            std::cout << "account " << SignIn::NormalizeEmail(email) << " stored (" << role << ")\n";
            return 0;
        }
        // The temporary store lives until the end of the full expression, so it is still open
        // throughout the call that uses it.
        if (*usersList) return admin::UsersList(*open(), std::cout);
        if (*usersRemove) return admin::UsersRemove(*open(), email, std::cout, std::cerr);
        if (*usersDisable || *usersEnable)
            return admin::UsersSetDisabled(*open(), email, bool(*usersDisable), std::cout, std::cerr);
        if (*usersPasswd) {
            std::string password = ReadPassword();
            return admin::UsersPasswd(*open(), email, password, std::cout, std::cerr);
        }
        if (*usersImport) return admin::UsersImport(*open(), csvFile, passwordsFile, std::cout, std::cerr);
        if (*resultsExport) return admin::ResultsExport(*open(), scenario, since, format, std::cout, std::cerr);
        if (*resultsRemove) return admin::ResultsRemove(*open(), recordId, std::cout, std::cerr);
        if (*versionSet) {
            // Checked before the store is opened, so a mistyped version is never announced.
            if (!ValidVersion(ver)) {
                std::cerr << "version set: \"" << ver << "\" is not a dotted version such as 1.7.0\n";
                return 2;
            }
            // A mandatory update leaves the student only the button that opens this address.
            if (force && (storeUrl.rfind("https://", 0) != 0 || storeUrl.size() <= 8 ||
                          storeUrl.find_first_of(" \t\r\n\"<>") != std::string::npos)) {
                std::cerr << "version set: --force needs --store-url with the https address of the app's store page\n";
                return 2;
            }
            auto store = open();
            store->PutVersion({platform, ver, force, storeUrl});
            std::cout << platform << " " << ver << (force ? " (mandatory)" : "") << " announced\n";
            return 0;
        }
        // No subcommand was given: this is the normal start, and it returns only once the server
        // has stopped.
        return Serve(dataDir, so);
    } catch (const std::exception& e) {
        // Failures that throw, from the commands and the server alike, end here. They are reported
        // as a JSON log line and in plain text, with exit code 1, apart from the 2 used above for
        // refused input.
        LogLine("{\"event\":\"error\",\"error\":" + JsonString(e.what()) + "}");
        std::cerr << "wardsim-courseware: " << e.what() << "\n";
        return 1;
    }
}
