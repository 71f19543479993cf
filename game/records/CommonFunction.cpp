/*
 * Builds encrypted forms for the courseware server, turns its XML replies into documents and maps
 * connection failures to a message.
 */
#include "game/records/CommonFunction.h"

#include <algorithm>
#include <cctype>

#include "engine/Engine.h"
#include "engine/platform/Platform.h"
#include "game/records/AESEncryption.h"
#include "game/records/Form.h"
#include "game/records/XmlReply.h"
#include "game/core/ManagerCenter.h"

namespace ward {

Form CommonFunction::FormEncryptGet(const std::string& action, const FormFields& fields, std::string_view fieldKey) {
    AESEncryption aes(fieldKey);
    Form form;
    form.AddField("action", action);
    // Field names stay readable, and an empty value goes out as empty text because EncryptBase64
    // leaves it so.
    for (auto& [name, value] : fields) form.AddField(name, aes.EncryptBase64(value));
    return form;
}

Form CommonFunction::FormEncryptGet(const std::string& action, const FormFields& fields) {
    engine::Engine* e = ManagerCenter::currentEngine();
    // Without a current engine the key comes from default-constructed settings.
    std::string key = e ? e->Service<engine::Platform>().settings().fieldKey : engine::Settings{}.fieldKey;
    return FormEncryptGet(action, fields, key);
}

XmlReply CommonFunction::StringDataToXml(std::string_view data) {
    // Only a byte-order mark is dropped: a reply without one keeps its first character.
    if (data.substr(0, 3) == "\xEF\xBB\xBF") data.remove_prefix(3);
    XmlReply reply;
    auto doc = std::make_shared<pugi::xml_document>();
    // The length is passed, so the view needs no terminating zero; load_buffer parses its own
    // copy, so the document does not depend on `data` afterwards.
    pugi::xml_parse_result r = doc->load_buffer(data.data(), data.size(), pugi::parse_default, pugi::encoding_utf8);
    if (!r) {
        reply.error = std::string(r.description()) + " at offset " + std::to_string(r.offset);
        return reply;
    }
    // Reached only after a successful parse: this function fills in either the error or the
    // document, not both.
    reply.document = std::move(doc);
    return reply;
}

std::string CommonFunction::DestectConnectionErrorMessage(std::string_view error, std::string_view defaultMessage) {
    std::string lower(error);
    // Makes the search below ignore case; taking unsigned char keeps bytes above 127 valid for
    // tolower.
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    if (lower.find("could not resolve host") != std::string::npos || lower.find("host not found") != std::string::npos)
        return "The connection to Orvanel is not successful.";
    return defaultMessage.empty() ? "error" : std::string(defaultMessage);
}

}  // namespace ward
