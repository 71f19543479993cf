// The room link's frame decoder on both sides: bytes go to the room server as one logged-in
// connection's stream, and to a room client as if the server had sent them. Neither may crash,
// leak or read out of bounds, whatever the bytes.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/net/RoomClient.h"
#include "engine/net/RoomProtocol.h"
#include "engine/platform/Log.h"
#include "servers/rooms/RoomServer.h"

namespace {

struct NullPeer : rooms::Peer {
    void Deliver(const rooms::Frame&, bool) override {}
    void Close() override {}
    std::string Remote() const override { return "fuzz"; }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace engine::room;
    engine::Log::SetLevel(engine::LogLevel::Error);
    std::string_view bytes(reinterpret_cast<const char*>(data), size);

    rooms::RoomServer::Options o;
    o.log = false;
    rooms::RoomServer server(o);
    NullPeer me, partner;
    int a = server.Attach(&me, 0), b = server.Attach(&partner, 0);
    // The longest name: what the server adds to a forwarded message is then the most it can be.
    server.Receive(a, {Type::Login, Object().PutText("zone", "kelvra").PutText("user", std::string(32, 'A'))}, 0);
    server.Receive(b, {Type::Login, Object().PutText("zone", "kelvra").PutText("user", "B")}, 0);
    server.Receive(b, {Type::Extension, Object().PutText("cmd", "CreateCustomRoom").PutObject("params",
                       Object().PutText("RoomName", "R").PutInt("MaxUser", 2).PutText("GroupId", "NS5A"))}, 0);
    std::string_view rest = bytes;
    for (;;) {
        DecodeResult r = Decode(rest);
        if (r.status == DecodeResult::NeedMore || r.status == DecodeResult::TooLarge) break;
        if (r.status == DecodeResult::Frame) server.Receive(a, r.message, 1);
        else server.BadFrame(a, r.error, 1);
        rest.remove_prefix(r.consumed);
    }
    server.Tick(100);

    engine::RoomClient client;
    for (int t = 0; t < engine::RoomEventTypeCount; ++t)
        client.AddEventListener(static_cast<engine::RoomEventType>(t), [](const engine::RoomEvent&) {});
    client.Feed(std::string_view(Encode({Type::LoginOk, Object().PutInt("id", 1).PutText("user", "A")})));
    client.Feed(bytes);
    client.ProcessEvents();
    return 0;
}
