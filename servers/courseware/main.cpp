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

#include "servers/courseware/Courseware.h"
#include "servers/courseware/DevCertificates.h"
#include "servers/courseware/HttpsServer.h"
#include "servers/courseware/SignIn.h"
#include "servers/courseware/Store.h"

namespace {

using namespace courseware;

// WARDSIM_FIELD_KEY, else "fieldKey" of courseware.json in the data directory, else the default
// the app ships with.
std::string FieldKey(const std::filesystem::path& dataDir) {
    if (const char* v = std::getenv("WARDSIM_FIELD_KEY"); v && *v) return v;
    std::ifstream in(dataDir / "courseware.json");
    if (in) {
        std::stringstream ss;
        ss << in.rdbuf();
        auto doc = nlohmann::json::parse(ss.str(), nullptr, false);
        if (doc.is_object() && doc.contains("fieldKey") && doc["fieldKey"].is_string()) return doc["fieldKey"];
        if (doc.is_discarded() || !doc.is_object())
            throw std::runtime_error((dataDir / "courseware.json").string() + " is not a JSON object");
    }
    return "tHwOqLmPzYdK7cXb";
}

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

int Serve(const std::string& listen, const std::filesystem::path& dataDir, const std::string& db, std::string cert,
          std::string key, bool dev, int threads, int readTimeout, bool accessLog) {
    std::string key16 = FieldKey(dataDir);
    if (key16.size() != 16) throw std::runtime_error("the field key must be 16 bytes in UTF-8");
    auto colon = listen.rfind(':');
    if (colon == std::string::npos) throw std::runtime_error("--listen: expected ADDRESS:PORT");
    HttpsServer::Options opt;
    opt.address = listen.substr(0, colon);
    if (opt.address.size() > 2 && opt.address.front() == '[') opt.address = opt.address.substr(1, opt.address.size() - 2);
    std::string portText = listen.substr(colon + 1);
    if (portText.empty() || portText.size() > 5 || portText.find_first_not_of("0123456789") != std::string::npos ||
        std::stoi(portText) > 65535)
        throw std::runtime_error("--listen: \"" + portText + "\" is not a port (0 to 65535)");
    opt.port = static_cast<std::uint16_t>(std::stoi(portText));
    opt.threads = threads > 0 ? threads : static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    opt.accessLog = accessLog;
    opt.readTimeoutSeconds = readTimeout;
    if (dev) {
        auto d = DevCertificates::Ensure(dataDir);
        if (cert.empty()) cert = d.certFile.string(), key = d.keyFile.string();
    }
    if (cert.empty() || key.empty()) throw std::runtime_error("give --cert and --key, or --dev");
    opt.certFile = cert;
    opt.keyFile = key;

    // Every thread made from here on inherits the blocked signals; the main thread waits for them.
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGTERM);
    sigaddset(&signals, SIGINT);
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);

    auto store = Store::Open(db, dataDir);
    Courseware::Options co;
    co.fieldKey = key16;
    co.pollShared = std::string(store->Kind()) == "postgresql";
    Courseware courseware(*store, co);
    HttpsServer server(opt, courseware);
    std::uint16_t port = server.Start();
    LogLine("{\"event\":\"listening\",\"address\":" + JsonString(opt.address + ":" + std::to_string(port)) +
            ",\"store\":\"" + store->Kind() + "\",\"threads\":" + std::to_string(opt.threads) + "}");
    int sig = 0;
    sigwait(&signals, &sig);
    LogLine(std::string("{\"event\":\"stopping\",\"signal\":\"") + (sig == SIGTERM ? "SIGTERM" : "SIGINT") + "\"}");
    server.Stop(5);
    courseware.Stop();
    LogLine("{\"event\":\"stopped\"}");
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"wardsim-courseware: the courseware server (records, top ten, sign-in, versions)"};
    app.fallthrough();
    std::string listen = "127.0.0.1:8443", db, cert, key;
    std::filesystem::path dataDir = "/var/lib/wardsim-courseware";
    if (const char* v = std::getenv("WARDSIM_DATA_DIR"); v && *v) dataDir = v;
    bool dev = false, noAccessLog = false;
    int threads = 0, readTimeout = 15;
    app.add_option("--listen", listen, "address and port, e.g. 0.0.0.0:443 (port 0: any free one)");
    app.add_option("--data-dir", dataDir, "where the database file and the dev certificates live");
    app.add_option("--db", db, "postgresql://... to share one database between instances (default: SQLite)");
    auto* certOpt = app.add_option("--cert", cert, "certificate chain (PEM)");
    auto* keyOpt = app.add_option("--key", key, "private key (PEM)");
    certOpt->needs(keyOpt);
    keyOpt->needs(certOpt);
    app.add_flag("--dev", dev, "make and use a local CA and a localhost certificate in the data directory");
    app.add_option("--threads", threads, "network threads (default: one per core)");
    app.add_option("--read-timeout", readTimeout, "seconds a client has to send a whole request (default 15)")
        ->check(CLI::Range(1, 3600));
    app.add_flag("--no-access-log", noAccessLog, "do not write a line per request");

    auto* users = app.add_subcommand("users", "accounts for the sign-in");
    auto* usersAdd = users->add_subcommand("add", "add or replace an account; the password is read from standard input");
    std::string email, familyName;
    usersAdd->add_option("EMAIL", email)->required();
    usersAdd->add_option("--family-name", familyName)->required();
    users->require_subcommand(1);

    auto* version = app.add_subcommand("version", "version announcements");
    auto* versionSet = version->add_subcommand("set", "announce the newest app version of a platform");
    std::string platform, ver, storeUrl;
    bool force = false;
    versionSet->add_option("--platform", platform)->required()->check(CLI::IsMember({"android", "ios"}));
    versionSet->add_option("--version", ver)->required();
    versionSet->add_flag("--force", force, "the update is mandatory");
    versionSet->add_option("--store-url", storeUrl, "the app store page to open");
    version->require_subcommand(1);

    CLI11_PARSE(app, argc, argv);
    try {
        std::filesystem::create_directories(dataDir);
        if (*usersAdd) {
            std::string password;
            std::getline(std::cin, password);
            if (!password.empty() && password.back() == '\r') password.pop_back();
            if (password.empty()) {
                std::cerr << "users add: no password on standard input\n";
                return 2;
            }
            auto store = Store::Open(db, dataDir);
            store->PutAccount({SignIn::NormalizeEmail(email), familyName, SignIn::Hash(password)});
            std::cout << "account " << SignIn::NormalizeEmail(email) << " stored\n";
            return 0;
        }
        if (*versionSet) {
            if (!ValidVersion(ver)) {
                std::cerr << "version set: \"" << ver << "\" is not a dotted version such as 1.7.0\n";
                return 2;
            }
            auto store = Store::Open(db, dataDir);
            store->PutVersion({platform, ver, force, storeUrl});
            std::cout << platform << " " << ver << (force ? " (mandatory)" : "") << " announced\n";
            return 0;
        }
        return Serve(listen, dataDir, db, cert, key, dev, threads, readTimeout, !noAccessLog);
    } catch (const std::exception& e) {
        LogLine("{\"event\":\"error\",\"error\":" + JsonString(e.what()) + "}");
        std::cerr << "wardsim-courseware: " << e.what() << "\n";
        return 1;
    }
}
