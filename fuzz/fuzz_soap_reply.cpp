// Web-service replies: the SOAP envelope (references, faults, the masked log text) and every
// record reader on its result.
#include "webimport/rr_readers.h"
#include "webimport/soap_envelope.h"
#include "fuzz_common.h"

namespace {

// Runs one record reader on a fresh value-initialized target that is then thrown away, so only how
// the reader walks the node is exercised.
template <class T> void readInto(void (*reader)(const pugi::xml_node &, T &), const pugi::xml_node &n)
{
    T target{};
    reader(n, target);
}

} // namespace

// Input that does not parse as a reply ends the run; otherwise the fault parts are queried and
// every reader is given the same node.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    jov::SoapEnvelope env;
    QString error;
    if (!env.parseReply(jovfuzz::bytes(data, size), &error))
        return 0;
    (void)env.isFault();
    for (const char *f : {"faultcode", "faultactor", "faultstring", "detail"})
        (void)env.faultField(f);
    (void)env.replyText({QStringLiteral("p&w<x>")});
    // The result node may hold any record or none, so each reader must cope with elements it does
    // not expect.
    const pugi::xml_node n = env.result();
    readInto(jov::read_user, n);
    readInto(jov::read_tags, n);
    readInto(jov::read_modes, n);
    readInto(jov::read_system_types, n);
    readInto(jov::read_system_flavors, n);
    readInto(jov::read_system_voices, n);
    readInto(jov::read_states, n);
    readInto(jov::read_state_info, n);
    readInto(jov::read_county_info, n);
    readInto(jov::read_agency_info, n);
    readInto(jov::read_sites, n);
    readInto(jov::read_trs_details, n);
    readInto(jov::read_talkgroup_cats, n);
    readInto(jov::read_talkgroups, n);
    readInto(jov::read_frequencies, n);
    return 0;
}
