#pragma once

#include "webimport/rr_import.h"
#include "webimport/rr_service.h"

#include <functional>

namespace jov {

// The browse steps of the import window that take many calls, shared with jov433-cli rr-import.

// Called before each call with the number done and the total; returning false cancels.
using FetchProgress = std::function<bool(int done, int total)>;

enum class FetchResult { Done, Failed, Cancelled };

// "getSubcatFreqs" for every subcategory of `cats`, each list into its subcategory. Stops at the
// first failed call; what was fetched until then stays.
FetchResult fetch_subcat_freqs(RRService &rr, QList<RRCategory> &cats,
                               const FetchProgress &progress = {});

// "getTrsTalkgroups" for every category of `cats` of system `sid`.
FetchResult fetch_talkgroups(RRService &rr, qint32 sid, QList<RRTalkgroupCat> &cats,
                             const FetchProgress &progress = {});

// The lookups made after a successful login, in their order.
bool fetch_lookup_lists(RRService &rr);

// The text a trunked system has in the "Trunk Systems:" list: name + " / " + type name.
QString trunked_system_text(const QString &sName, int sType);

} // namespace jov
