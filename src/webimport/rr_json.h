/*
 * Declares the JSON writers for every record type the service readers fill, plus a list form. The
 * list template calls the matching to_json for each element, so it compiles only for element types
 * that have an overload declared here.
 */
#pragma once

#include "webimport/rr_records.h"

#include <QJsonArray>
#include <QJsonObject>

namespace jov {

// Records as JSON with the service's own field names (for the command-line tool and tests).
QJsonObject to_json(const RRUser &r);
QJsonObject to_json(const RRTag &r);
QJsonObject to_json(const RRMode &r);
QJsonObject to_json(const RRSystemType &r);
QJsonObject to_json(const RRSystemFlavor &r);
QJsonObject to_json(const RRSystemVoice &r);
QJsonObject to_json(const RRState &r);
QJsonObject to_json(const RRStateInfo &r);
QJsonObject to_json(const RRCountyInfo &r);
QJsonObject to_json(const RRAgencyInfo &r);
QJsonObject to_json(const RRSite &r);
QJsonObject to_json(const RRTrsDetails &r);
QJsonObject to_json(const RRTalkgroupCat &r);
QJsonObject to_json(const RRTalkgroup &r);
QJsonObject to_json(const RRFrequency &r);

// Element order is kept, and an empty list gives an empty array.
template <class T> QJsonArray to_json(const QList<T> &list)
{
    QJsonArray a;
    for (const T &e : list)
        a.append(to_json(e));
    return a;
}

} // namespace jov
