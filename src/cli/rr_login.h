#pragma once

// The web-service connection options that rr and rr-import share, and what is done with them
// before the first call: the password read from its file and the cache folder made.

#ifdef HAVE_JOV_WEBIMPORT

#include "webimport/soap_config.h"

#include <QString>
#include <QStringList>

namespace jovcli {

struct RrLogin
{
    jov::SoapConfig config;
    QString user;
    QString passwordFile;
};

enum class OptionTaken { No, Yes, Bad };

// Takes args[i] (and the value after it, moving i on) when it is one of the connection options
// --endpoint, --user, --password-file, --allow-http, --appkey, --cache, --timeout; --password is
// refused, the password is only ever read from a file. On Bad `why` says what is wrong.
OptionTaken take_login_option(const QStringList &args, qsizetype &i, RrLogin &login, QString *why);

// After the arguments: --user and --password-file were given.
bool login_complete(const RrLogin &login, QString *why);

// Reads the password (first line of the file) and makes the cache folder, the standard one when
// --cache was not given.
bool prepare_login(RrLogin &login, QString *password, QString *error);

} // namespace jovcli

#endif
