/*
 * Reads and writes the web-service password for each user name through QtKeychain jobs, and every
 * answer arrives later through the caller's callback once the job finishes. create() returns what
 * a test factory builds when one is installed, otherwise the keychain store, and resultOf folds
 * every keychain error into the three results.
 */
#include "gui/webimport/password_store.h"

#include <qt6keychain/keychain.h>

namespace jov {

namespace {

const QString kService = QStringLiteral("JOV433 RadioReference WebService");

// A function-local static, so the factory exists on first use; it stays empty until a test
// installs one.
std::function<std::unique_ptr<PasswordStore>()> &factory()
{
    static std::function<std::unique_ptr<PasswordStore>()> f;
    return f;
}

PasswordStore::Result resultOf(QKeychain::Job *job)
{
    switch (job->error()) {
    case QKeychain::NoError:
        return PasswordStore::Result::Ok;
    case QKeychain::EntryNotFound:
        return PasswordStore::Result::NotFound;
    default:
        // Any other keychain error counts as Unavailable.
        return PasswordStore::Result::Unavailable;
    }
}

} // namespace

std::unique_ptr<PasswordStore> PasswordStore::create()
{
    // An empty std::function tests false, so without a test factory the keychain store is built.
    if (factory())
        return factory()();
    return std::make_unique<KeychainPasswordStore>();
}

void PasswordStore::setFactoryForTesting(std::function<std::unique_ptr<PasswordStore>()> f)
{
    factory() = std::move(f);
}

void KeychainPasswordStore::read(const QString &user, ReadDone done)
{
    auto *job = new QKeychain::ReadPasswordJob(kService);
    // The job deletes itself after emitting finished, so nothing here owns it.
    job->setAutoDelete(true);
    // No plain-file fallback when the system store is absent.
    job->setInsecureFallback(false);
    // The user name is the key, so each user has its own entry under the one service name.
    job->setKey(user);
    QObject::connect(job, &QKeychain::Job::finished, [done](QKeychain::Job *j) {
        const auto *read = static_cast<QKeychain::ReadPasswordJob *>(j);
        const Result r = resultOf(j);
        // Only Ok passes the stored text; NotFound and Unavailable hand back an empty string.
        done(r, r == Result::Ok ? read->textData() : QString());
    });
    job->start();
}

void KeychainPasswordStore::write(const QString &user, const QString &password, WriteDone done)
{
    auto *job = new QKeychain::WritePasswordJob(kService);
    job->setAutoDelete(true);
    job->setInsecureFallback(false);
    job->setKey(user);
    job->setTextData(password);
    QObject::connect(job, &QKeychain::Job::finished,
                     [done](QKeychain::Job *j) { done(resultOf(j)); });
    job->start();
}

} // namespace jov
