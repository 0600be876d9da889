#pragma once

#include <QObject>
#include <QString>

#include <functional>
#include <memory>

namespace jov {

// Where the web-service password is kept between runs: the operating system's credential store,
// never the settings. Every call answers later through its callback (the store may ask the user
// to unlock a keyring).
class PasswordStore
{
public:
    enum class Result { Ok, NotFound, Unavailable };
    using ReadDone = std::function<void(Result, const QString &password)>;
    using WriteDone = std::function<void(Result)>;

    virtual ~PasswordStore() = default;
    virtual void read(const QString &user, ReadDone done) = 0;
    virtual void write(const QString &user, const QString &password, WriteDone done) = 0;

    // The store windows get: the system's credential store, or what a test installed.
    static std::unique_ptr<PasswordStore> create();
    static void setFactoryForTesting(std::function<std::unique_ptr<PasswordStore>()> factory);
};

// The system credential store through QtKeychain; nothing is ever written in clear text.
class KeychainPasswordStore : public PasswordStore
{
public:
    void read(const QString &user, ReadDone done) override;
    void write(const QString &user, const QString &password, WriteDone done) override;
};

} // namespace jov
