#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>

class QSerialPort;

namespace jov {

// Open errors the link tells apart.
enum PortError : int {
    PortOk = 0,
    PortNotAvailable = 8002, // the port does not exist
    PortInUse = 8005,        // another program has it open
};

// What an open port holds before it stops taking bytes from the line: a line that keeps sending
// cannot make the program's memory grow without end.
constexpr qint64 PortBufferBytes = 128 * 1024;

// comm1: the serial port operations the link is written against. Everything is polled: the link
// reads `inBufferCount` and `input` from its timer steps.
class SerialPort : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;
    ~SerialPort() override = default;

    // CommPort: the device to open (a system port name or a device path).
    virtual void setDevice(const QString &device) = 0;
    virtual QString device() const = 0;
    // Settings: "9600,n,8,2" / "9600,n,8,1"; applies to an open port too.
    virtual void setSettings(const QString &settings) = 0;
    virtual void setDtr(bool on) = 0;
    virtual void setRts(bool on) = 0;
    // PortOpen = true: 0 or an error number (8002, 8005).
    virtual int open() = 0;
    virtual void close() = 0;
    virtual bool isOpen() const = 0;
    // Output: the bytes as they are, nothing added. False when they could not be written.
    virtual bool output(const QByteArray &bytes) = 0;
    // Input: everything received so far, removed from the port.
    virtual QByteArray input() = 0;
    // InBufferCount: bytes received and not yet taken.
    virtual qint64 inBufferCount() = 0;
    // True once the device went away under an open port (cable pulled, peer closed).
    virtual bool lost() const = 0;

signals:
    // CommEvent numbers above 1000 are error conditions.
    void commEvent(int number);
    // The open port failed for good; it has been closed.
    void connectionLost(const QString &reason);
};

// The QSerialPort implementation.
class QtSerialPort : public SerialPort
{
    Q_OBJECT
public:
    explicit QtSerialPort(QObject *parent = nullptr);
    ~QtSerialPort() override;

    void setDevice(const QString &device) override;
    QString device() const override { return m_device; }
    void setSettings(const QString &settings) override;
    void setDtr(bool on) override;
    void setRts(bool on) override;
    int open() override;
    void close() override;
    bool isOpen() const override;
    bool output(const QByteArray &bytes) override;
    QByteArray input() override;
    qint64 inBufferCount() override;
    bool lost() const override { return m_lost; }

private:
    void applySettings();
    void onError(int error);

    std::unique_ptr<QSerialPort> m_port;
    QString m_device;
    QString m_settings = QStringLiteral("9600,n,8,2");
    bool m_dtr = true;
    bool m_rts = false;
    bool m_lost = false;
};

// Port numbers 1..19 as the link numbers them: COMn on Windows; elsewhere the system's serial
// ports in the order the system lists them (an empty text when there is no such port).
QString port_device(int number);
// The system's serial ports in that order.
QStringList system_serial_ports();
// True when a text typed under "other:" names a device instead of a port number.
bool is_device_path(const QString &text);

} // namespace jov
