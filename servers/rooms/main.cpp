// wardsim-rooms: the room server two students meet on for the two-player scenarios.
// See docs/rooms.md (operators) and docs/room-protocol.md (the wire format).
#include <signal.h>

#include <CLI/CLI.hpp>
#include <cstdlib>
#include <filesystem>
#include <iostream>

#include "servers/common/JsonLog.h"
#include "servers/courseware/DevCertificates.h"
#include "servers/rooms/RoomNetwork.h"
#include "servers/rooms/RoomServer.h"

// Reads the options, settles the certificate, blocks the signals and starts the network, then
// sleeps until a signal ends it. Returns 0 after an orderly stop and 1 when setup or running
// throws.
int main(int argc, char** argv) {
    CLI::App app{"wardsim-rooms: the room server for two-player play"};
    std::string listen = "127.0.0.1", cert, key;
    int port = 9090, httpPort = 8080;
    double idle = 30, tunnelGap = 10;
    std::filesystem::path dataDir = "/var/lib/wardsim-rooms";
    // Replaces the built-in directory but yields to --data-dir, which is parsed later. An empty
    // variable counts as unset.
    if (const char* v = std::getenv("WARDSIM_DATA_DIR"); v && *v) dataDir = v;
    bool dev = false;
    app.add_option("--listen", listen, "address to listen on (default 127.0.0.1; 0.0.0.0 for every interface)");
    // The range check is what makes the later cast to 16 bits lossless.
    app.add_option("--port", port, "direct port (default 9090; 0: any free one)")->check(CLI::Range(0, 65535));
    app.add_option("--http-port", httpPort, "HTTP-tunnel and health port (default 8080; 0: any free one)")
        ->check(CLI::Range(0, 65535));
    auto* certOpt = app.add_option("--cert", cert, "certificate chain (PEM)");
    auto* keyOpt = app.add_option("--key", key, "private key (PEM)");
    // Each option requires the other, so a certificate without its key is refused while parsing.
    certOpt->needs(keyOpt);
    keyOpt->needs(certOpt);
    app.add_flag("--dev", dev, "make or reuse the local CA and localhost certificate in the data directory");
    app.add_option("--data-dir", dataDir, "where the dev certificates live");
    app.add_option("--idle-timeout", idle, "seconds of silence after which a client is dropped (default 30)")
        ->check(CLI::Range(1.0, 3600.0));
    app.add_option("--tunnel-timeout", tunnelGap,
                   "seconds without a poll after which a tunnel client is gone (default 10)")
        ->check(CLI::Range(1.0, 3600.0));
    // On a parse error, and for --help, this macro returns from main with the exit code.
    CLI11_PARSE(app, argc, argv);

    try {
        if (dev) {
            std::filesystem::create_directories(dataDir);
            auto d = courseware::DevCertificates::Ensure(dataDir);
            // A certificate given by option wins over the development one.
            if (cert.empty()) cert = d.certFile.string(), key = d.keyFile.string();
        }
        if (cert.empty() || key.empty()) throw std::runtime_error("give --cert and --key, or --dev");

        // Threads made from here on inherit the blocked signals; the main thread waits for them.
        sigset_t signals;
        sigemptyset(&signals);
        sigaddset(&signals, SIGTERM);
        sigaddset(&signals, SIGINT);
        sigaddset(&signals, SIGHUP);
        // Must come before Start. sigwait needs these signals blocked, and a thread that left
        // SIGTERM open could let it end the process without any goodbye.
        pthread_sigmask(SIG_BLOCK, &signals, nullptr);
        // A write to a connection the other side has closed then fails with an error instead of
        // killing the process.
        signal(SIGPIPE, SIG_IGN);

        rooms::RoomNetwork::Options no;
        no.address = listen;
        no.port = static_cast<std::uint16_t>(port);
        no.httpPort = static_cast<std::uint16_t>(httpPort);
        no.certFile = cert;
        no.keyFile = key;
        no.tunnelSeconds = tunnelGap;
        rooms::RoomServer::Options so;
        so.idleSeconds = idle;
        rooms::RoomNetwork net(no, so);
        net.Start();
        // Logged after Start, and with the ports asked from net, because port 0 is only replaced
        // by a real one when bound.
        servers::JsonLine("listening")
            .Add("address", listen)
            .Add("port", net.port())
            .Add("httpPort", net.httpPort())
            .Add("zone", "kelvra")
            .Write();
        // SIGHUP reloads and waits again; SIGTERM or SIGINT leaves the loop. A failed reload does
        // not end it.
        int sig = 0;
        // SIGHUP: a renewed certificate and key for new connections; everyone connected stays.
        while (sigwait(&signals, &sig) == 0 && sig == SIGHUP) net.Reload();
        servers::JsonLine("stopping").Add("signal", sig == SIGTERM ? "SIGTERM" : "SIGINT").Write();
        net.Stop(2);
        servers::JsonLine("stopped").Write();
        return 0;
    } catch (const std::exception& e) {
        // Written both as a JSON line for the log and as plain text for whoever started the
        // program by hand.
        servers::JsonLine("error").Add("error", e.what()).Write();
        std::cerr << "wardsim-rooms: " << e.what() << "\n";
        return 1;
    }
}
