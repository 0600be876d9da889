/*
 * Runs every service operation through one generic call: reserve the client, start the call for
 * the operation, add integer parameters, send it, then let a reader fill a fresh record that
 * replaces the wrapper's target only when everything succeeded. A CallScope made right after
 * reserving runs endCall on every way out, whether by early return, success or exception.
 * Exceptions are turned into reported messages and a false return. Each public wrapper only fixes
 * the operation, its parameters, the target and the reader.
 */
#include "webimport/rr_service.h"

#include "webimport/rr_readers.h"

#include <exception>

namespace jov {

namespace {

// Releases the call's SOAP objects on every way out of a wrapper.
struct CallScope
{
    SoapClient &soap;
    ~CallScope() { soap.endCall(); }
};

} // namespace

template <class Target, class Reader>
bool RRService::call(RROperation op, const QList<QPair<const char *, qint32>> &params,
                     Target &target, Reader read, bool namespaceSlash, bool clearParams)
{
    // Reserving comes before the scope: when another call is running, this refused call must not
    // run endCall and reset that call's busy flag and envelope.
    if (!m_soap.acquire())
        return false;
    CallScope scope{m_soap};
    try {
        if (!m_soap.beginCall(op, namespaceSlash))
            return false;
        // Only the talkgroup-category wrapper passes true here; it empties the envelope's
        // parameters before the integers are added.
        if (clearParams)
            m_soap.envelope().clearParameters();
        // Parameters go in list order; for example, the talkgroup call adds sid, tgCid, then tgTag
        // and tgDec, both 0.
        for (const auto &p : params)
            m_soap.envelope().addInt(QString::fromLatin1(p.first), p.second);
        if (!m_soap.finishCall())
            return false;
        // Read into a fresh record first: the target changes only when the whole reply was read.
        Target fresh{};
        // If the reader throws, fresh is dropped and the target keeps the previous reply.
        read(m_soap.envelope().result(), fresh);
        target = std::move(fresh);
        return true;
    } catch (const CallTimedOut &) {
        // The same report as a time-out while waiting for the answer.
        m_soap.reportTimeout();
    } catch (const std::bad_alloc &) {
        // Caught before std::exception, which it derives from; in the other order the generic
        // handler would take it.
        m_soap.reportError(7, QStringLiteral("Out of memory"));
    } catch (const std::exception &e) {
        m_soap.reportError(5, QString::fromLocal8Bit(e.what()));
    }
    return false;
}

bool RRService::getUserData()
{
    // Cleared before the call, so on failure subExpireDate stays empty and loggedIn() returns
    // false.
    user = RRUser();
    return call(RROperation::getUserData, {}, user, read_user);
}

bool RRService::getTrsFlavor()
{
    // Each lookup-table call sends a single parameter fixed at 0.
    return call(RROperation::getTrsFlavor, {{"id", 0}}, systemFlavors, read_system_flavors);
}

bool RRService::getTrsType()
{
    return call(RROperation::getTrsType, {{"id", 0}}, systemTypes, read_system_types);
}

bool RRService::getTrsVoice()
{
    return call(RROperation::getTrsVoice, {{"id", 0}}, systemVoices, read_system_voices);
}

bool RRService::getMode()
{
    return call(RROperation::getMode, {{"mode", 0}}, modes, read_modes);
}

bool RRService::getTag()
{
    return call(RROperation::getTag, {{"id", 0}}, tags, read_tags);
}

bool RRService::getCountryInfo(qint32 coid)
{
    return call(RROperation::getCountryInfo, {{"coid", coid}}, states, read_states);
}

bool RRService::getStateInfo(qint32 stid)
{
    return call(RROperation::getStateInfo, {{"stid", stid}}, stateInfo, read_state_info);
}

bool RRService::getCountyInfo(qint32 ctid)
{
    // The county call wants the namespace with a trailing "/".
    return call(RROperation::getCountyInfo, {{"ctid", ctid}}, countyInfo, read_county_info, true);
}

bool RRService::getAgencyInfo(qint32 aid)
{
    return call(RROperation::getAgencyInfo, {{"aid", aid}}, agencyInfo, read_agency_info);
}

bool RRService::getTrsSites(qint32 sid)
{
    return call(RROperation::getTrsSites, {{"sid", sid}}, sites, read_sites);
}

bool RRService::getTrsDetails(qint32 sid)
{
    return call(RROperation::getTrsDetails, {{"sid", sid}}, trsDetails, read_trs_details);
}

bool RRService::getTrsTalkgroupCats(qint32 sid)
{
    return call(RROperation::getTrsTalkgroupCats, {{"sid", sid}}, talkgroupCats,
                read_talkgroup_cats, false, true);
}

// The target is the caller's list, not a member here, so several categories can each hold their
// own reply.
bool RRService::getTrsTalkgroups(qint32 sid, qint32 tgCid, QList<RRTalkgroup> &target)
{
    return call(RROperation::getTrsTalkgroups,
                {{"sid", sid}, {"tgCid", tgCid}, {"tgTag", 0}, {"tgDec", 0}}, target,
                read_talkgroups);
}

bool RRService::getSubcatFreqs(qint32 scid, QList<RRFrequency> &target)
{
    return call(RROperation::getSubcatFreqs, {{"scid", scid}}, target, read_frequencies);
}

} // namespace jov
