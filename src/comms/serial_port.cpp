/*
 * Puts QSerialPort behind the polled SerialPort interface. Device, settings, DTR and RTS are
 * stored first; open applies them, and setSettings, setDtr and setRts also apply them at once
 * while the port is open. Errors arrive through errorOccurred. Resource, read and write errors
 * close the port, set the lost flag and emit commEvent with 1000 added plus connectionLost, while
 * other errors only emit commEvent. Free functions map the link's port numbers and typed text to
 * system devices.
 */
#include "comms/serial_port.h"

#include <QSerialPort>
#include <QSerialPortInfo>

namespace jov {

QtSerialPort::QtSerialPort(QObject *parent)
    : SerialPort(parent), m_port(std::make_unique<QSerialPort>())
{
    connect(m_port.get(), &QSerialPort::errorOccurred, this,
            [this](QSerialPort::SerialPortError e) { onError(int(e)); });
}

QtSerialPort::~QtSerialPort()
{
    if (m_port->isOpen())
        m_port->close();
}

void QtSerialPort::setDevice(const QString &device)
{
    m_device = device;
}

void QtSerialPort::setSettings(const QString &settings)
{
    m_settings = settings;
    if (m_port->isOpen())
        applySettings();
}

void QtSerialPort::applySettings()
{
    // Fields are baud,parity,data bits,stop bits; "9600,n,8,2" gives 9600 baud, no parity, 8 data
    // bits and two stop bits. A missing field falls back to 9600 baud, no parity, 8 bits and one
    // stop bit, and any data bit count but 7 gives 8.
    const QStringList p = m_settings.split(u',');
    m_port->setBaudRate(p.value(0, QStringLiteral("9600")).toInt());
    const QString parity = p.value(1).toLower();
    m_port->setParity(parity == QLatin1String("e")   ? QSerialPort::EvenParity
                      : parity == QLatin1String("o") ? QSerialPort::OddParity
                                                     : QSerialPort::NoParity);
    const int bits = p.value(2, QStringLiteral("8")).toInt();
    m_port->setDataBits(bits == 7 ? QSerialPort::Data7 : QSerialPort::Data8);
    m_port->setStopBits(p.value(3) == QLatin1String("2") ? QSerialPort::TwoStop
                                                         : QSerialPort::OneStop);
    m_port->setFlowControl(QSerialPort::NoFlowControl);
    // Lines a device cannot drive (pseudo-terminals, some adapters) are not an error here.
    m_port->clearError();
}

void QtSerialPort::setDtr(bool on)
{
    m_dtr = on;
    if (m_port->isOpen()) {
        m_port->setDataTerminalReady(on);
        m_port->clearError();
    }
}

void QtSerialPort::setRts(bool on)
{
    m_rts = on;
    if (m_port->isOpen()) {
        m_port->setRequestToSend(on);
        m_port->clearError();
    }
}

int QtSerialPort::open()
{
    if (m_port->isOpen())
        return PortInUse;
    // Cleared before any early return, so a fresh open attempt no longer reports a loss from an
    // earlier session.
    m_lost = false;
    if (m_device.isEmpty())
        return PortNotAvailable;
    m_port->setPortName(m_device);
    // Caps what QSerialPort buffers from the line at PortBufferBytes.
    m_port->setReadBufferSize(PortBufferBytes);
    if (!m_port->open(QIODevice::ReadWrite)) {
        const auto e = m_port->error();
        m_port->clearError();
        // Permission and open errors mean the device exists but cannot be taken, so they map to
        // PortInUse; any other failure maps to PortNotAvailable.
        return e == QSerialPort::PermissionError || e == QSerialPort::OpenError ? PortInUse
                                                                                : PortNotAvailable;
    }
    applySettings();
    // DTR and RTS set before open are applied only now, from the stored values.
    m_port->setDataTerminalReady(m_dtr);
    m_port->setRequestToSend(m_rts);
    m_port->clearError();
    return PortOk;
}

void QtSerialPort::close()
{
    if (m_port->isOpen())
        m_port->close();
    m_port->clearError();
}

bool QtSerialPort::isOpen() const
{
    return m_port->isOpen();
}

bool QtSerialPort::output(const QByteArray &bytes)
{
    if (!m_port->isOpen())
        return false;
    // A short write returns false.
    return m_port->write(bytes) == bytes.size();
}

QByteArray QtSerialPort::input()
{
    if (!m_port->isOpen())
        return {};
    return m_port->readAll();
}

qint64 QtSerialPort::inBufferCount()
{
    if (!m_port->isOpen())
        return 0;
    return m_port->bytesAvailable();
}

void QtSerialPort::onError(int error)
{
    switch (QSerialPort::SerialPortError(error)) {
    case QSerialPort::NoError:
    // Timeouts do not end the connection and are not reported.
    case QSerialPort::TimeoutError:
        return;
    case QSerialPort::ResourceError:
    case QSerialPort::ReadError:
    case QSerialPort::WriteError:
        // The isOpen check makes the loss handled once: after the close, later errors from the
        // same device emit nothing. errorString is taken before clearError resets it.
        if (m_port->isOpen()) {
            // A device that vanished keeps reporting errors; close it once and say so.
            const QString reason = m_port->errorString();
            m_lost = true;
            m_port->close();
            m_port->clearError();
            emit commEvent(1000 + error);
            emit connectionLost(reason);
        }
        return;
    default:
        emit commEvent(1000 + error);
        return;
    }
}

QStringList system_serial_ports()
{
    QStringList out;
    for (const QSerialPortInfo &info : QSerialPortInfo::availablePorts())
        out << info.systemLocation();
    return out;
}

QString port_device(int number)
{
#ifdef Q_OS_WIN
    return QStringLiteral("COM%1").arg(number);
#else
    const QStringList ports = system_serial_ports();
    // Numbers start at 1 and index the system's list; a number outside 1..count gives an empty
    // text.
    return number >= 1 && number <= ports.size() ? ports.at(number - 1) : QString();
#endif
}

bool is_device_path(const QString &text)
{
#ifdef Q_OS_WIN
    // On Windows a device path starts with the "\\.\" prefix; elsewhere any text with a "/" counts
    // as a path.
    return text.startsWith(QLatin1String("\\\\.\\"));
#else
    return text.contains(u'/');
#endif
}

} // namespace jov
