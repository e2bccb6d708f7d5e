"""A second, independent Modbus TCP server for the comparison test: unit 1 with holding
registers 0 to 9 holding 100 to 109. Serves on 127.0.0.1 at the port given as the argument."""
import sys

from pymodbus.datastore import (ModbusSequentialDataBlock, ModbusServerContext,
                                ModbusSlaveContext)
from pymodbus.server import StartTcpServer

# Protocol addresses are one below the block's addresses.
unit = ModbusSlaveContext(hr=ModbusSequentialDataBlock(1, [100 + i for i in range(10)]),
                          zero_mode=False)
StartTcpServer(context=ModbusServerContext(slaves={1: unit}, single=False),
               address=("127.0.0.1", int(sys.argv[1])))
