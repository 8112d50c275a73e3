// The version of the file being read; the record readers follow it.
int fileversion = 302;
