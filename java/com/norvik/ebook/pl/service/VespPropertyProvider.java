package com.norvik.ebook.pl.service;

/**
 * Answers for a property that Java publishes on the messaging service. The methods are called on
 * the service's property thread when another process reads or sets the property.
 */
public interface VespPropertyProvider {
  String getStringProperty(String name);

  int getIntProperty(String name);

  void setProperty(String name, String value);

  void setProperty(String name, int value);
}
