// Framed packets over the socket layer: 'f', a kind ('H' plain, 'I'
// compressed), the body length as 4 bytes little-endian, the body. A
// compressed body is the plain length (4 bytes little-endian) followed by
// the LZHUF stream of the plain body. A lone 'e' between packets keeps a
// connection alive. One program-wide send buffer builds outgoing packets;
// every connection reassembles incoming ones from non-blocking reads, and
// the last packet completed is read through one global cursor.
#pragma once

// No body longer than this is taken, whatever the send buffer has grown to;
// a compressed body may not unpack to more either.
constexpr int MAXRECEIVE = 10000000;
// Connection records: slots 0..49, and [TCPCLIENTCON] for connection -1.
constexpr int TCPCLIENTCON = 50;

extern int tcpinited;
extern int maxpacket;  // size of the send buffer, raised by tcp_growbuf
// How long a server connection may go without completing its first packet
// after its accept, or without a byte inside a begun packet, before it is
// closed (ms).
extern int tcp_silencems;

void tcp_init();

// Building, on the one send buffer.
void tcp_newpacket();
void tcp_pb(int byte);
void tcp_pbytes(const void *data, int n);
void tcp_pi(int value);
void tcp_ps(int value);
void tcp_pstr(const char *text);
// Appends the whole file; returns its length, -1 when it cannot be read.
int tcp_pfile(const char *path);
void tcp_growbuf(int n);
int tcp_packetlen();  // bytes built so far, head included
const unsigned char *tcp_packetbytes();

// Sending the packet built: plain, or with the body compressed.
int sendpacket(int conn);
int t_s_lzh(int conn);

// Receiving: a body length (>= 0) when a packet completed, -2 while more
// bytes are needed, -1 when the connection failed.
int tcp_getpacket(int conn);
// Server: the slot of a connection whose packet completed, else -2.
// Client: -1 when the server's packet completed, else -2.
int tcp_anypacket();
// Of the packet being read on a connection: body bytes in, and expected.
void tcp_progress(int conn, int &received, int &expected);

// Readers on the packet last completed.
int getbyte();
void getbytes(void *buffer, int n);
int getint();
int getshort();
void getstring(char *buffer, int n);
int getleft();  // bytes not yet read
// The same readers for fields that must be there: false when the packet
// ends before the field, or when a string has no terminator among its first
// limit bytes; nothing is read then. A string's limit counts its terminator.
bool takebyte(int &value);
bool takeint(int &value);
bool takeshort(int &value);
bool takestring(char *buffer, int limit);
// The next n bytes where they lie in the packet, or null when fewer are left.
const unsigned char *takebytes(int n);

// Waits for the next packet; the result is tcp_anypacket's.
int waitpacket();
int waitastral();
int waitastralto(int ms);  // -2 after the time-out
int waitastralprog(int conn, const char *text);

// One frame of the screen while a wait polls. Until a window layer plugs
// its frame function in, a frame draws nothing and only paces the polls.
extern int (*netframe)(int wait, int scenemode);
// Starts the empty screen a wait draws its frames on.
extern void (*netnewscreen)();
