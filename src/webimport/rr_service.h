#pragma once

#include "webimport/rr_records.h"
#include "webimport/soap_client.h"

namespace jov {

// The RadioReference calls the import window makes. Each wrapper runs one call; on success it
// replaces its target completely (a null result empties it), on failure the target keeps the
// previous reply and the wrapper returns false (the failure is in soap().messages()).
class RRService
{
public:
    explicit RRService(SoapClient &soap) : m_soap(soap) {}

    SoapClient &soap() { return m_soap; }

    // The one exception: a login clears the previous user first, so a failed login leaves no one
    // logged in.
    bool getUserData();
    bool getTrsFlavor();
    bool getTrsType();
    bool getTrsVoice();
    bool getMode();
    bool getTag();
    bool getCountryInfo(qint32 coid);
    bool getStateInfo(qint32 stid);
    bool getCountyInfo(qint32 ctid);
    bool getAgencyInfo(qint32 aid);
    bool getTrsSites(qint32 sid);
    bool getTrsDetails(qint32 sid);
    bool getTrsTalkgroupCats(qint32 sid);
    // Talkgroups of one category go into that category's own list.
    bool getTrsTalkgroups(qint32 sid, qint32 tgCid, QList<RRTalkgroup> &target);
    // Frequencies of one subcategory go into that subcategory's own list.
    bool getSubcatFreqs(qint32 scid, QList<RRFrequency> &target);

    // The user counts as logged in when the service gave an expiry date.
    bool loggedIn() const { return !user.subExpireDate.isEmpty(); }

    // The last reply of each call.
    RRUser user;
    QList<RRSystemFlavor> systemFlavors;
    QList<RRSystemType> systemTypes;
    QList<RRSystemVoice> systemVoices;
    QList<RRMode> modes;
    QList<RRTag> tags;
    QList<RRState> states;
    RRStateInfo stateInfo;
    RRCountyInfo countyInfo;
    RRAgencyInfo agencyInfo;
    QList<RRSite> sites;
    RRTrsDetails trsDetails;
    QList<RRTalkgroupCat> talkgroupCats;

private:
    template <class Target, class Reader>
    bool call(RROperation op, const QList<QPair<const char *, qint32>> &params, Target &target,
              Reader read, bool namespaceSlash = false, bool clearParams = false);

    SoapClient &m_soap;
};

} // namespace jov
