/*
 * Exercises SerialPort against two pseudo-terminal pairs and, for buffer and wait checks, against
 * a fake device on a manual loop. The fixture installs a device opener that maps the names "Com1"
 * and "Com2" to the pty device paths, so Open goes through that opener before the definition
 * string is applied. The tests fill and read the public TransmitArea, ReceiveArea and ReceiveCount
 * directly and compare them with what the master side of each pty sees.
 */
#include <gtest/gtest.h>
#include <termios.h>
#include <unistd.h>

#include <cstring>

#include "modbuslink/Comport.h"
#include "platform/runtime/ManualLoop.h"
#include "tests/pultrix/comm/FakeSerialDevice.h"
#include "tests/pultrix/comm/PtyPair.h"

namespace {

using modbuslink::SerialPort;

// A port whose names "Com1" and "Com2" stand for two pseudo-terminals.
class SerialPortOnPty : public ::testing::Test {
  protected:
    void SetUp() override { MapNames(port); }
    void MapNames(SerialPort& p) {
        // The opener captures this and so reads the fixture's line1 and line2; a second port given
        // MapNames shares the same two ptys, which is how the tests show that one device cannot be
        // opened by two ports at once.
        p.SetDeviceOpener([this](const std::string& name) -> std::unique_ptr<os::SerialDevice> {
            if (name == "Com1")
                return os::OpenTermiosDevice(line1.DevicePath());
            if (name == "Com2")
                return os::OpenTermiosDevice(line2.DevicePath());
            // Any other name yields no device, and Open must then fail, as the Com7 case below
            // shows.
            return nullptr;
        });
    }
    // Reads until `count` bytes have arrived in all; bytes cross a pseudo-terminal a little
    // later than they are written. Gives up after a generous time as a guard against a hang.
    std::uint32_t ReadUntil(std::uint32_t count) {
        // ReadAppend returns the running total, so the 1 ms sleep is skipped once that total
        // reaches count; 10,000 tries bound the wait to roughly ten seconds.
        for (int tries = 0; port.ReceiveCount < count && tries < 10'000; ++tries) {
            if (port.ReadAppend() < count)
                usleep(1000);
        }
        return port.ReceiveCount;
    }
    PtyPair line1;
    PtyPair line2;
    SerialPort port;
};

TEST_F(SerialPortOnPty, OpensAppliesTheDefinitionAndCarriesBytesBothWays) {
    // The definition gives baud, parity, data bits and stop bits; the 2 stop bits must show up as
    // CSTOPB.
    ASSERT_TRUE(port.Open("Com1", "19200,N,8,2"));
    termios tio{};
    // The pty's settings are read back through its master descriptor.
    ASSERT_EQ(tcgetattr(line1.Master(), &tio), 0);
    EXPECT_EQ(cfgetospeed(&tio), static_cast<speed_t>(B19200));
    EXPECT_TRUE(tio.c_cflag & CSTOPB);

    const std::uint8_t frame[] = {0x01, 0x03, 0x00, 0x00, 0x00, 0x01, 0x84, 0x0A};
    std::memcpy(port.TransmitArea.data(), frame, sizeof frame);
    // Write sends the first n bytes of TransmitArea and records n in BytesWritten.
    port.Write(sizeof frame);
    EXPECT_EQ(port.BytesWritten, sizeof frame);
    std::uint8_t seen[16] = {};
    // The buffer is larger than the frame, so any extra byte sent would show as a size mismatch.
    ASSERT_EQ(read(line1.Master(), seen, sizeof seen), static_cast<ssize_t>(sizeof frame));
    EXPECT_EQ(0, std::memcmp(seen, frame, sizeof frame));

    // The bytes come in two writes; the third byte must land at index 2 after the first two, not
    // at index 0.
    ASSERT_EQ(write(line1.Master(), "\x01\x03", 2), 2);
    EXPECT_EQ(ReadUntil(2), 2u);
    ASSERT_EQ(write(line1.Master(), "\x02", 1), 1);
    EXPECT_EQ(ReadUntil(3), 3u);
    EXPECT_EQ(port.ReceiveArea[0], 0x01);
    EXPECT_EQ(port.ReceiveArea[2], 0x02);
}

TEST_F(SerialPortOnPty, OpenOnAnOpenPortKeepsTheDeviceAndItsSettings) {
    ASSERT_TRUE(port.Open("Com1", "9600,N,8,1"));
    // Open on an open port returns true without opening the new device or parsing the definition,
    // so even "garbage" passes and Com1 keeps 9600.
    EXPECT_TRUE(port.Open("Com2", "19200,E,8,1"));
    EXPECT_TRUE(port.Open("Com2", "garbage"));
    termios tio{};
    ASSERT_EQ(tcgetattr(line1.Master(), &tio), 0);
    EXPECT_EQ(cfgetospeed(&tio), static_cast<speed_t>(B9600));
    // Com2 was never taken.
    SerialPort other;
    MapNames(other);
    // Another port can still take Com2, so the earlier calls never opened it.
    EXPECT_TRUE(other.Open("Com2", "9600,N,8,1"));
}

TEST_F(SerialPortOnPty, ASecondOpenerOfTheSameDeviceIsRefused) {
    ASSERT_TRUE(port.Open("Com1", "9600,N,8,1"));
    SerialPort other;
    MapNames(other);
    // While port holds Com1 the second port is refused and stays closed; after Close the device is
    // free again.
    EXPECT_FALSE(other.Open("Com1", "9600,N,8,1"));
    EXPECT_FALSE(other.IsOpen());
    port.Close();
    EXPECT_TRUE(other.Open("Com1", "9600,N,8,1"));
}

TEST_F(SerialPortOnPty, FailedOpensLeaveThePortClosedAndTheDeviceFree) {
    // Unknown parity, empty text, fractional stop bits and no fields at all are each refused, and
    // none may leave Com1 held, as the Open that follows shows.
    for (const char* definition : {"9600,X,8,1", "", "9600,N,8,1.5", "abc"}) {
        EXPECT_FALSE(port.Open("Com1", definition)) << definition;
        EXPECT_FALSE(port.IsOpen());
    }
    ASSERT_TRUE(port.Open("Com1", "9600,N,8,1"));
    port.Close();
    EXPECT_FALSE(port.Open("Com7", "9600,N,8,1"));  // names no device
    EXPECT_FALSE(port.IsOpen());
    SerialPort other;
    MapNames(other);
    // A definition without a baud rate is accepted.
    EXPECT_TRUE(other.Open("Com1", "N,8,2"));
}

TEST_F(SerialPortOnPty, ClosedPortSendsAndReadsNothingAndClosesTwice) {
    port.TransmitArea[0] = 0x42;
    // On a closed port Write sends nothing and leaves BytesWritten at 0, and a second Close is
    // harmless.
    port.Write(1);
    EXPECT_EQ(port.BytesWritten, 0u);
    EXPECT_EQ(port.ReadAppend(), 0u);
    port.Close();
    port.Close();
    EXPECT_FALSE(port.IsOpen());
}

TEST(SerialPortAreas, ReadAppendStopsAtTheEndOfTheReceiveArea) {
    rt::ManualLoop loop;
    FakeSerialDevice::State line;
    SerialPort port;
    port.SetDeviceOpener(
        [&](const std::string&) { return std::make_unique<FakeSerialDevice>(loop, line); });
    ASSERT_TRUE(port.Open("Com1", "9600,N,8,1"));
    // With 1000 bytes already counted, ReadAppend takes only 24 of the 1030 queued to fill the
    // 1024-byte area and returns 1024; the second call takes none, so 1030 - 24 = 1006 stay
    // pending.
    FakeSerialDevice::Schedule(loop, line, std::vector<std::uint8_t>(1030, 0x5A), 0);
    port.ReceiveCount = 1000;
    EXPECT_EQ(port.ReadAppend(), 1024u);
    EXPECT_EQ(port.ReadAppend(), 1024u);
    EXPECT_EQ(line.pending.size(), 1006u);  // left for a later read
}

// By default a read returns at once; a port may be set to wait for the first byte, and a read
// may wait less than that.
TEST(SerialPortAreas, DefaultReadsReturnAtOnceAFirstByteWaitWaits) {
    rt::ManualLoop loop;
    FakeSerialDevice::State line;
    SerialPort plain;
    // The first field is the wait for the first byte that the port hands to each device read.
    SerialPort waiting(modbuslink::ReceiveSettings{250, false});
    for (SerialPort* port : {&plain, &waiting}) {
        port->SetDeviceOpener(
            [&](const std::string&) { return std::make_unique<FakeSerialDevice>(loop, line); });
        ASSERT_TRUE(port->Open("Com1", "9600,N,8,1"));
        EXPECT_EQ(port->ReadAppend(), 0u);
        port->Close();
    }
    // readWaits logs the wait passed to each device read: 0 for the plain port, 250 for the
    // waiting one.
    EXPECT_EQ(line.readWaits, (std::vector<int>{0, 250}));

    // A caller's limit shortens the wait, never lengthens it.
    line.readWaits.clear();
    for (SerialPort* port : {&plain, &waiting}) {
        ASSERT_TRUE(port->Open("Com1", "9600,N,8,1"));
        for (int limit : {100, 400, 0, -5})
            EXPECT_EQ(port->ReadAppend(limit), 0u);
        port->Close();
    }
    // A limit is the smaller of itself and the port's wait, and never below 0: plain gives 0 four
    // times; waiting gives 100, 250 for 400, 0, and 0 for -5.
    EXPECT_EQ(line.readWaits, (std::vector<int>{0, 0, 0, 0, 100, 250, 0, 0}));
}

TEST(SerialPortAreas, ClearReceiveEmptiesTheAreaOrKeepsItsFirstByte) {
    SerialPort plain;
    // With the second field true, ClearReceive keeps byte 0 and zeroes the rest.
    SerialPort keeping(modbuslink::ReceiveSettings{0, true});
    for (SerialPort* port : {&plain, &keeping}) {
        port->ReceiveArea.fill(0x77);
        port->ReceiveCount = 9;
        // The count goes to 0 and the area is zeroed up to index 1023, its last byte.
        port->ClearReceive();
        EXPECT_EQ(port->ReceiveCount, 0u);
        EXPECT_EQ(port->ReceiveArea[1], 0);
        EXPECT_EQ(port->ReceiveArea[1023], 0);
    }
    EXPECT_EQ(plain.ReceiveArea[0], 0);
    EXPECT_EQ(keeping.ReceiveArea[0], 0x77);
}

}  // namespace
