#pragma once
// The Modbus link's serial port, TCP link and master under the names the communication code
// of this program uses for them.

#include "modbuslink/Comport.h"
#include "modbuslink/Modbusmaster.h"
#include "modbuslink/Tcpport.h"

namespace comm {

using modbuslink::ModbusMaster;
using modbuslink::SerialPort;
using modbuslink::TcpLink;

}  // namespace comm
