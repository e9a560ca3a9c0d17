// libnetfront is made of the libraries it links whole.
