Sub Main()
  Set s = ActivePresentation.Slides.Add(1, ppLayoutBlank)
  Set sh = s.Shapes.AddShape(1, 10, 20, 100, 50)
  sh.Left = sh.Left + 5
  sh.TextFrame.TextRange.Text = "Hi"
  MsgBox ActivePresentation.Slides.Count, vbYesNo
End Sub
