// The service description parser, fed as the cache file is read back: through join_cache_lines.
#include "fuzz_common.h"
#include "webimport/soap_client.h"
#include "webimport/wsdl_model.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray text = jov::join_cache_lines(jovfuzz::bytes(data, size));
    (void)jov::looks_like_wsdl(text);
    jov::WsdlModel model;
    QList<jov::WsdlProblem> problems;
    jov::parse_wsdl(text, model, &problems);
    return 0;
}
