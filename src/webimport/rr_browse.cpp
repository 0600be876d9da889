/*
 * Runs the browse steps that need many service calls: one frequency fetch per subcategory, one
 * talkgroup fetch per talkgroup category, and the five lookup-list calls. Each fetch writes into
 * the caller's lists. The progress callback is asked before each call and once more at the end; a
 * false answer before a call ends the loop with Cancelled, and that call is not made.
 */
#include "webimport/rr_browse.h"

#include "webimport/rr_operations.h"

namespace jov {

FetchResult fetch_subcat_freqs(RRService &rr, QList<RRCategory> &cats,
                               const FetchProgress &progress)
{
    // The total is counted before any call so progress always sees the same denominator; with no
    // subcategories the loops do nothing and progress gets (0, 0).
    int total = 0;
    for (const RRCategory &c : cats)
        total += int(c.subcats.size());
    int done = 0;
    for (RRCategory &c : cats) {
        for (RRSubcategory &s : c.subcats) {
            if (progress && !progress(done, total))
                return FetchResult::Cancelled;
            if (!rr.getSubcatFreqs(s.scid, s.freqs))
                return FetchResult::Failed;
            ++done;
        }
    }
    // The closing report's answer is ignored: every call has already been made, so declining here
    // changes nothing.
    if (progress)
        progress(done, total);
    return FetchResult::Done;
}

FetchResult fetch_talkgroups(RRService &rr, qint32 sid, QList<RRTalkgroupCat> &cats,
                             const FetchProgress &progress)
{
    const int total = int(cats.size());
    for (int i = 0; i < total; ++i) {
        if (progress && !progress(i, total))
            return FetchResult::Cancelled;
        if (!rr.getTrsTalkgroups(sid, cats[i].tgCid, cats[i].talkgroups))
            return FetchResult::Failed;
    }
    if (progress)
        progress(total, total);
    return FetchResult::Done;
}

bool fetch_lookup_lists(RRService &rr)
{
    // Each list keeps its previous content when its call fails; the browse goes on regardless.
    bool ok = rr.getTrsFlavor();
    // The call comes before "&& ok" so each lookup still runs after an earlier one failed.
    ok = rr.getTrsType() && ok;
    ok = rr.getTrsVoice() && ok;
    ok = rr.getMode() && ok;
    ok = rr.getTag() && ok;
    return ok;
}

QString trunked_system_text(const QString &sName, int sType)
{
    return sName + QStringLiteral(" / ") + SystemTypeNames::name(sType);
}

} // namespace jov
