<?xml version="1.0"?>
<!-- The cells of every table row of an HTML page, one row per line, cells
     separated by "|", white space normalised; printed as UTF-8. -->
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
<xsl:output method="text" encoding="UTF-8"/>
<xsl:template match="/">
  <xsl:for-each select="//tr">
    <xsl:for-each select="td">
      <xsl:if test="position() &gt; 1">|</xsl:if>
      <xsl:value-of select="normalize-space(translate(., '&#160;', ' '))"/>
    </xsl:for-each>
    <xsl:text>&#10;</xsl:text>
  </xsl:for-each>
</xsl:template>
</xsl:stylesheet>
