# Empty dependencies file for tessar_syslog_capture.
# This may be replaced when dependencies are built.
